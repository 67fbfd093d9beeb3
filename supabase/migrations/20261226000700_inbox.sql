-- The inbox, the people screen's counts and phone-push preferences.

create function public.get_notifications(p_limit int) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  if p_limit is null or p_limit < 1 or p_limit > 200 then raise exception 'invalid_input' using detail = 'p_limit is out of range'; end if;
  return coalesce((select jsonb_agg(jsonb_build_object('id', n.id, 'kind', n.kind, 'silent', n.silent, 'created_at', n.created_at,
        'read_at', n.read_at, 'room_id', n.room_id, 'actor_id', n.actor_id, 'payload', n.payload) order by n.created_at desc, n.id desc)
    from (select * from notifications where user_id = v_me order by created_at desc, id desc limit p_limit) n), '[]'::jsonb);
end $$;

create function public.mark_notifications_read(p_ids jsonb) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  update notifications set read_at = app.now()
  where user_id = app.uid() and id = any (app.uuid_list(p_ids, 'p_ids')) and read_at is null;
end $$;

create function public.get_people_summary() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return jsonb_build_array(jsonb_build_object(
    -- Room invitations and quillmoor requests are not kept yet: there are none to count.
    'crew_invites', 0,
    'quillmoor_requests', 0,
    'help_requests', (select count(*) from stuck_threads t where app.is_member(t.room_id, v_me) and t.user_id <> v_me
                      and t.solved_at is null and t.closed_at is null),
    'new_rarederuza', 0,
    'unread_notifications', (select count(*) from notifications where user_id = v_me and read_at is null)));
end $$;

create function public.get_push_prefs() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  p push_prefs;
begin
  select * into p from push_prefs where user_id = v_me;
  if p.user_id is null then
    -- Someone who never chose anything reads the defaults.
    insert into push_prefs (user_id) values (v_me) on conflict do nothing;
    select * into p from push_prefs where user_id = v_me;
  end if;
  return jsonb_build_array(to_jsonb(p) - 'user_id');
end $$;

create function public.set_push_pref(p_kind text, p_on boolean) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_kind text := app.text_arg(p_kind, 'p_kind');
begin
  if p_on is null then raise exception 'invalid_input' using detail = 'p_on must be true or false'; end if;
  if v_kind not in ('heads_up', 'chat', 'stuck', 'celebrations', 'mentions', 'plans', 'rarederuza', 'joined') then
    raise exception 'invalid_input' using detail = 'unknown push kind';
  end if;
  insert into push_prefs (user_id) values (app.uid()) on conflict do nothing;
  execute format('update public.push_prefs set %I = $1 where user_id = $2', v_kind) using p_on, app.uid();
end $$;

create function public.set_quiet_hours(p_on boolean, p_start text, p_end text) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  if p_on is null then raise exception 'invalid_input' using detail = 'p_on must be true or false'; end if;
  if coalesce(p_start, '') !~ '^([01][0-9]|2[0-3]):[0-5][0-9]$' or coalesce(p_end, '') !~ '^([01][0-9]|2[0-3]):[0-5][0-9]$' then
    raise exception 'invalid_input' using detail = 'times must be HH:MM';
  end if;
  insert into push_prefs (user_id, quiet_on, quiet_start, quiet_end) values (app.uid(), p_on, p_start::time, p_end::time)
  on conflict (user_id) do update set quiet_on = excluded.quiet_on, quiet_start = excluded.quiet_start, quiet_end = excluded.quiet_end;
end $$;

create function public.set_share_usual_hours(p_on boolean) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  if p_on is null then raise exception 'invalid_input' using detail = 'p_on must be true or false'; end if;
  insert into push_prefs (user_id, share_usual_hours) values (app.uid(), p_on)
  on conflict (user_id) do update set share_usual_hours = excluded.share_usual_hours;
end $$;
