-- The end of onboarding, and the public rooms a new person may join.
--
-- A new person finishes onboarding in one of two ways: "finish_onboarding"
-- when they skip the room or only ask to join one, or their first check-in
-- in the room they joined or started. Joining a room alone finishes
-- nothing, so someone who stops between the room and the check-in comes back
-- to the room step, where skipping finishes.

-- What a finished profile holds: a name, a profession and a struggle.
create function app.profile_complete(p public.profiles) returns boolean language sql immutable set search_path = '' as $$
  select coalesce(btrim(p.name), '') <> '' and coalesce(btrim(p.profession), '') <> ''
    and case when jsonb_typeof(p.struggles) = 'array' then jsonb_array_length(p.struggles) > 0 else false end
$$;

create or replace function public.finish_onboarding() returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare p profiles := app.require_profile(app.uid());
begin
  if not app.profile_complete(p) then
    raise exception 'not_onboarded' using detail = 'the profile is not complete';
  end if;
  update profiles set onboarded_at = coalesce(onboarded_at, app.now()) where id = p.id;
end $$;

create or replace function public.check_in(p_working_on text) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  r rooms := app.require_active_room(v_me);
  v_text text := app.text_arg(p_working_on, 'p_working_on', 1, 80);
  v visits;
begin
  perform app.upsert_check_in(r.id, v_me, v_text);
  v := app.open_visit(r.id, v_me);
  if v.id is not null then
    if v.pose is distinct from 'working' then perform app.close_open_thread(r.id, v_me); end if;
    update visits set pose = 'working', stuck_with = null, celebrating = null where id = v.id;
  end if;
  perform app.status_post(r.id, v_me, null, v_text, null);
  -- The first check-in of a complete profile is the end of onboarding.
  update profiles p set onboarded_at = app.now() where p.id = v_me and p.onboarded_at is null and app.profile_complete(p);
end $$;

-- Public rooms the caller is not in yet, busiest first; a search looks in
-- the name and the line about the room. my_request is the caller's latest
-- request to join ("pending", "declined", ...), null when they never asked.
create function public.list_public_crews(p_limit int, p_query text default null)
returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_query text := lower(coalesce(app.text_arg(p_query, 'p_query', p_max => 100, p_optional => true), ''));
begin
  if p_limit is null or p_limit < 1 or p_limit > 100 then
    raise exception 'invalid_input' using detail = 'p_limit is out of range';
  end if;
  return coalesce((
    select jsonb_agg(jsonb_build_object(
      'room_id', x.id, 'name', x.name, 'theme', x.theme, 'here_now', x.here_now, 'member_count', x.member_count,
      'about', x.about, 'approve_requests', x.approve_requests, 'my_request', x.my_request)
      order by x.here_now desc, x.member_count desc, x.name, x.id)
    from (
      select r.id, r.name, r.theme, r.about, r.approve_requests,
        app.desk_holders(r.id) as here_now,
        (select count(*) from room_members m where m.room_id = r.id) as member_count,
        (select j.status from join_requests j where j.room_id = r.id and j.user_id = v_me
         order by j.created_at desc, j.id limit 1) as my_request
      from rooms r
      where r.visibility = 'public' and not app.is_member(r.id, v_me)
        and (v_query = '' or position(v_query in lower(r.name || ' ' || coalesce(r.about, ''))) > 0)
      order by here_now desc, member_count desc, r.name, r.id
      limit p_limit
    ) x), '[]'::jsonb);
end $$;

revoke execute on function public.list_public_crews(int, text) from public;
grant execute on function public.list_public_crews(int, text) to anon, authenticated, service_role;
