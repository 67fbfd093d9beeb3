-- The heads-up push: a phone notice when someone in one of the person's
-- rooms sits down. New people turn it on as they finish onboarding; a person
-- without a row of push switches gets one with every other switch at its
-- default.
create function public.set_heads_up(p_on boolean) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  if p_on is null then raise exception 'invalid_input' using detail = 'p_on must be true or false'; end if;
  insert into push_prefs (user_id, heads_up) values (v_me, p_on)
  on conflict (user_id) do update set heads_up = excluded.heads_up;
end $$;

revoke execute on function public.set_heads_up(boolean) from public;
grant execute on function public.set_heads_up(boolean) to anon, authenticated, service_role;
