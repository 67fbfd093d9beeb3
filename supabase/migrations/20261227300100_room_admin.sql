-- A room's information and who is inside, invitations of known people into
-- one's rooms, and running a room: who can join, join requests, the scene
-- and removing members. Only the person who started a room runs it.

-- Added only when missing: the room directory adds some of these too.
alter table public.rooms
  add column if not exists intent text,
  add column if not exists host_days int,
  add column if not exists host_from text,
  add column if not exists host_to text,
  add column if not exists host_tz text,
  add column if not exists house boolean not null default false;

-- Set by the service for the people who make the product.
alter table public.profiles add column if not exists is_team boolean not null default false;

create index if not exists join_requests_room on public.join_requests (room_id, status);

-- A room the person may look into: one of theirs, or one listed for anyone.
-- Any other room reads as none.
create function app.visible_room(p_room uuid, p_user uuid) returns public.rooms language plpgsql stable set search_path = '' as $$
declare r public.rooms;
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  select * into r from public.rooms where id = p_room and (app.is_member(id, p_user) or visibility = 'public');
  return r;
end $$;

create function app.require_starter(p_room uuid, p_user uuid) returns public.rooms language plpgsql stable set search_path = '' as $$
declare r public.rooms := app.require_member(p_room, p_user);
begin
  if r.started_by is distinct from p_user then raise exception 'not_room_starter'; end if;
  return r;
end $$;

create function app.present_in(p_room uuid) returns setof public.visits language sql stable set search_path = '' as $$
  select * from public.visits v where v.room_id = p_room and v.ended_at is null and app.is_present(v)
$$;

-- Minutes ahead of UTC in a zone, now.
create function app.utc_offset_minutes(p_zone text) returns int language sql stable set search_path = '' as $$
  select round(extract(epoch from ((app.now() at time zone coalesce(p_zone, 'UTC')) - (app.now() at time zone 'UTC'))) / 60)::int
$$;

create function app.clock_arg(p_value text, p_name text) returns text language plpgsql immutable set search_path = '' as $$
begin
  if p_value is null then return null; end if;
  if p_value !~ '^([01][0-9]|2[0-3]):[0-5][0-9]$' then raise exception 'invalid_input' using detail = p_name || ' must be HH:MM'; end if;
  return p_value;
end $$;

-- ---------------------------------------------------------------------------
-- room information

create function public.get_room_info(p_room uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  r rooms := app.visible_room(p_room, v_me);
begin
  if r.id is null then return '[]'::jsonb; end if;
  return jsonb_build_array(jsonb_build_object(
    'id', r.id, 'name', r.name, 'intent', r.intent, 'about', r.about,
    'started_by', r.started_by, 'started_by_name', app.display_name(r.started_by),
    'host_days', r.host_days, 'host_from', r.host_from, 'host_to', r.host_to, 'host_tz', r.host_tz,
    'host_here_now', exists (select 1 from app.present_in(r.id) v where v.user_id = r.started_by),
    'member_count', (select count(*) from room_members m where m.room_id = r.id),
    'here_count', (select count(*) from app.present_in(r.id)),
    'stuck_count', (select count(*) from app.present_in(r.id) v where v.pose = 'need_hand'),
    'celebrating_count', (select count(*) from app.present_in(r.id) v where v.pose = 'celebrating'),
    'visibility', r.visibility, 'house', r.house));
end $$;

create function public.set_room_info(p_room uuid, p_intent text, p_about text, p_host_days int, p_host_from text, p_host_to text, p_host_tz text)
returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  r rooms;
  v_intent text;
  v_tz text := nullif(app.text_arg(p_host_tz, 'p_host_tz', p_max => 64, p_optional => true), '');
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  r := app.require_starter(p_room, app.uid());
  if p_intent is not null then v_intent := app.one_of(p_intent, 'p_intent', array['focus', 'creative', 'chatty']); end if;
  if p_host_days is not null and (p_host_days < 0 or p_host_days > 127) then
    raise exception 'invalid_input' using detail = 'p_host_days is a mask of seven days';
  end if;
  if v_tz is not null and not app.is_time_zone(v_tz) then raise exception 'invalid_input' using detail = 'unknown time zone'; end if;
  update rooms set intent = v_intent,
    about = nullif(app.text_arg(p_about, 'p_about', p_max => 80, p_optional => true), ''),
    host_days = p_host_days, host_from = app.clock_arg(p_host_from, 'p_host_from'), host_to = app.clock_arg(p_host_to, 'p_host_to'),
    host_tz = v_tz
  where id = r.id;
end $$;

-- Who sits in a room now, for its members or anyone when it is listed.
create function public.get_room_who_inside(p_room uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  r rooms := app.visible_room(p_room, v_me);
begin
  if r.id is null then return '[]'::jsonb; end if;
  return coalesce((select jsonb_agg(jsonb_build_object(
      'user_id', v.user_id, 'name', p.name, 'avatar', p.avatar_id, 'profession', p.profession,
      'utc_offset_minutes', app.utc_offset_minutes(p.time_zone),
      'worked_together', (select count(distinct (t.started at time zone 'UTC')::date) from app.together(v_me, v.user_id) t),
      'is_starter', v.user_id = r.started_by) order by v.joined_at, v.user_id)
    from app.present_in(r.id) v left join profiles p on p.id = v.user_id
    where app.hidden_scope(v_me, v.user_id) is distinct from 'person'), '[]'::jsonb);
end $$;

-- ---------------------------------------------------------------------------
-- inviting known people

create function public.invite_known_user(p_room uuid, p_user uuid) returns text language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  perform app.require_other(p_user, v_me);
  perform app.require_member(p_room, v_me);
  if not (app.are_rarederuza(v_me, p_user) or app.worked_with_lately(v_me, p_user)) then raise exception 'not_eligible'; end if;
  if app.is_member(p_room, p_user)
     or exists (select 1 from crew_invites where room_id = p_room and invitee_id = p_user and status = 'pending') then
    return 'already_invited';
  end if;
  insert into crew_invites (room_id, inviter_id, invitee_id, status, created_at) values (p_room, v_me, p_user, 'pending', app.now());
  return 'invited';
end $$;

create function public.my_crew_invites() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return coalesce((select jsonb_agg(jsonb_build_object(
      'invite_id', i.id, 'room_id', r.id, 'room_name', r.name, 'theme', r.theme,
      'inviter_id', i.inviter_id, 'inviter_name', nullif(btrim(p.name), ''), 'inviter_avatar_id', p.avatar_id,
      'member_count', (select count(*) from room_members m where m.room_id = r.id),
      'here_count', (select count(*) from app.present_in(r.id)),
      'new_crew', r.created_at > app.now() - interval '7 days', 'created_at', i.created_at) order by i.created_at desc, i.id)
    from crew_invites i join rooms r on r.id = i.room_id left join profiles p on p.id = i.inviter_id
    where i.invitee_id = v_me and i.status = 'pending' and not app.is_member(r.id, v_me)), '[]'::jsonb);
end $$;

-- Answers the room joined, or null. An invitation that is not the caller's
-- or no longer open is not_eligible.
create function public.respond_crew_invite(p_invite_id uuid, p_accept boolean) returns uuid
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  i crew_invites;
begin
  if p_invite_id is null or p_accept is null then raise exception 'invalid_input' using detail = 'p_invite_id and p_accept are required'; end if;
  select * into i from crew_invites where id = p_invite_id for update;
  if i.id is null or i.invitee_id <> v_me or i.status <> 'pending' then raise exception 'not_eligible'; end if;
  if not p_accept then
    update crew_invites set status = 'declined', answered_at = app.now() where id = i.id;
    return null;
  end if;
  -- Joining does not take the person away from the desk they sit at now.
  if not app.is_member(i.room_id, v_me) then perform app.add_member(v_me, i.room_id, app.active_room(v_me) is null); end if;
  update crew_invites set status = 'accepted', answered_at = app.now()
  where room_id = i.room_id and invitee_id = v_me and status = 'pending';
  return i.room_id;
end $$;

-- ---------------------------------------------------------------------------
-- running a room

create or replace function public.get_my_room() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  r rooms;
begin
  select * into r from rooms where id = app.active_room(v_me);
  if r.id is null then return '[]'::jsonb; end if;
  return jsonb_build_array(jsonb_build_object('room_id', r.id, 'name', r.name,
    'seat_count', case when r.seat_count > 0 then r.seat_count else 5 end,
    'chat_muted', coalesce((select m.chat_muted from room_members m where m.room_id = r.id and m.user_id = v_me), false),
    'visibility', r.visibility, 'approve_requests', r.approve_requests, 'about', r.about,
    'pending_requests', case when r.started_by = v_me
      then (select count(*) from join_requests j where j.room_id = r.id and j.status = 'pending') else 0 end));
end $$;

create or replace function public.get_room_members() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_room uuid := app.active_room(v_me);
begin
  if v_room is null then return '[]'::jsonb; end if;
  perform app.close_stale_visits(v_room);
  return coalesce((
    select jsonb_agg(jsonb_build_object(
      'user_id', m.user_id, 'name', p.name, 'avatar_id', p.avatar_id, 'seat', m.seat, 'is_me', m.user_id = v_me,
      'status', coalesce(v.status, 'out'), 'visit_id', v.id,
      'away_since', case when v.status = 'away' then v.away_since end,
      'hidden_scope', case when m.user_id <> v_me then app.hidden_scope(v_me, m.user_id) end,
      'pose', v.pose, 'working_on', c.working_on, 'stuck_with', v.stuck_with,
      'celebrating', v.celebrating, 'visit_joined_at', v.joined_at, 'profession', p.profession,
      'time_zone', p.time_zone, 'pet', p.pet, 'pet_name', p.pet_name,
      'work_line', p.work_line, 'links', p.links, 'is_team', coalesce(p.is_team, false)) order by m.seat, m.user_id)
    from room_members m
    left join profiles p on p.id = m.user_id
    left join lateral (select * from visits x where x.room_id = v_room and x.user_id = m.user_id and x.ended_at is null limit 1) v on true
    left join lateral (select * from check_ins y where y.room_id = v_room and y.user_id = m.user_id and y.day = app.today(m.user_id)) c on true
    where m.room_id = v_room), '[]'::jsonb);
end $$;

create function public.set_crew_visibility(p_room uuid, p_visibility text, p_approve boolean, p_about text)
returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  r rooms;
  v_visibility text;
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  r := app.require_starter(p_room, app.uid());
  v_visibility := app.one_of(p_visibility, 'p_visibility', array['public', 'invite_only']);
  if p_approve is null then raise exception 'invalid_input' using detail = 'p_approve must be true or false'; end if;
  -- The about line is the room's listing; an unlisted room keeps the one it had.
  update rooms set visibility = v_visibility, approve_requests = p_approve,
    about = case when v_visibility = 'public' then nullif(app.text_arg(p_about, 'p_about', p_max => 80, p_optional => true), '') else about end
  where id = r.id;
end $$;

-- The answer changes from nothing to the room's host and new scene.
drop function public.set_room_theme(text);
create function public.set_room_theme(p_theme text) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  r rooms := app.require_active_room(app.uid());
  v_theme text;
begin
  if r.started_by is distinct from app.uid() then raise exception 'not_room_starter'; end if;
  v_theme := app.text_arg(p_theme, 'p_theme');
  if not v_theme = any (app.room_themes()) then raise exception 'invalid_input' using detail = 'unknown room theme'; end if;
  update rooms set theme = v_theme where id = r.id;
  perform realtime.send(jsonb_build_object('theme', v_theme), 'room_updated', 'room:' || r.id, true);
  return jsonb_build_array(jsonb_build_object('started_by', r.started_by, 'theme', v_theme));
end $$;

create or replace function public.remove_room_member(p_room uuid, p_user uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  if p_room is null or p_user is null then raise exception 'invalid_input' using detail = 'p_room and p_user are required'; end if;
  perform app.require_starter(p_room, v_me);
  if p_user = v_me then raise exception 'cannot_target_self'; end if;
  if not app.is_member(p_room, p_user) then raise exception 'user_not_in_room'; end if;
  update visits set status = 'left', ended_at = app.now() where room_id = p_room and user_id = p_user and ended_at is null;
  delete from room_members where room_id = p_room and user_id = p_user;
  update profiles set active_room_id = null where id = p_user and active_room_id = p_room;
  perform realtime.send(jsonb_build_object('user_id', p_user), 'member_removed', 'room:' || p_room, true);
end $$;

-- ---------------------------------------------------------------------------
-- join requests, answered by the room's starter

create function public.list_join_requests(p_room uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare r rooms;
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  r := app.require_starter(p_room, app.uid());
  return coalesce((select jsonb_agg(jsonb_build_object(
      'request_id', j.id, 'user_id', j.user_id, 'name', p.name, 'profession', p.profession, 'avatar_id', p.avatar_id,
      'note', j.note, 'created_at', j.created_at) order by j.created_at, j.id)
    from join_requests j left join profiles p on p.id = j.user_id
    where j.room_id = r.id and j.status = 'pending'), '[]'::jsonb);
end $$;

-- A request of a room the caller runs; to anyone else it does not exist.
create function app.request_to_answer(p_request uuid, p_user uuid) returns public.join_requests language plpgsql set search_path = '' as $$
declare j public.join_requests;
begin
  if p_request is null then raise exception 'invalid_input' using detail = 'p_request is required'; end if;
  select * into j from public.join_requests where id = p_request for update;
  if j.id is null or not app.is_member(j.room_id, p_user) then raise exception 'request_not_found'; end if;
  perform app.require_starter(j.room_id, p_user);
  return j;
end $$;

create function public.decide_join_request(p_request uuid, p_approve boolean) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare j join_requests;
begin
  if p_approve is null then raise exception 'invalid_input' using detail = 'p_approve must be true or false'; end if;
  j := app.request_to_answer(p_request, app.uid());
  if j.status <> 'pending' then raise exception 'request_not_pending'; end if;
  if p_approve and not app.is_member(j.room_id, j.user_id) then
    -- Let in while away: their desk elsewhere stays theirs.
    perform app.add_member(j.user_id, j.room_id, app.active_room(j.user_id) is null);
  end if;
  update join_requests set status = case when p_approve then 'approved' else 'declined' end where id = j.id;
end $$;

create function public.report_join_request(p_request uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  j join_requests := app.request_to_answer(p_request, v_me);
begin
  insert into reports (reporter_id, kind, reported_id, room_id, join_request_id, created_at)
  values (v_me, 'join_request', j.user_id, j.room_id, j.id, app.now());
  update join_requests set status = 'declined' where id = j.id and status = 'pending';
end $$;

-- The pending requests of the rooms the caller runs, one row each.
create function public.my_join_requests() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return coalesce((select jsonb_agg(jsonb_build_object('room_id', j.room_id, 'request_id', j.id) order by j.room_id, j.created_at, j.id)
    from join_requests j join rooms r on r.id = j.room_id
    where r.started_by = v_me and j.status = 'pending' and app.is_member(r.id, v_me)), '[]'::jsonb);
end $$;
