-- Rooms (the API calls them crews), membership and the room's invite code.

create function app.room_themes() returns text[] language sql immutable set search_path = '' as $$
  select array['greenhouse', 'neon_city', 'tatami', 'snowy_cabin', 'seaside_hut', 'space_deck', 'sky_cafe',
               'nyc_highrise', 'spell_hall', 'fleet_deck']
$$;

-- Codes people read aloud: no 0/O or 1/I.
create function app.random_code(p_length int) returns text language sql volatile set search_path = '' as $$
  select string_agg(substr('23456789ABCDEFGHJKLMNPQRSTUVWXYZ', get_byte(b.bytes, i) % 32 + 1, 1), '' order by i)
  from (select extensions.gen_random_bytes(p_length) as bytes) b, generate_series(0, p_length - 1) i
$$;

create function app.site_url() returns text language sql stable set search_path = '' as $$
  select rtrim(coalesce(nullif(current_setting('app.site_url', true), ''), ''), '/')
$$;

-- Names lose invisible characters and runs of white space.
create function app.clean_room_name(p_name text) returns text language sql immutable set search_path = '' as $$
  select btrim(regexp_replace(
    regexp_replace(p_name, '[\u0001-\u0008\u000b\u000c\u000e-\u001f\u007f-\u009f\u00ad\u061c\u180e\u200b-\u200f\u202a-\u202e\u2060-\u2064\u2066-\u206f\ufeff]', '', 'g'),
    '\s+', ' ', 'g'))
$$;

-- An invite code from what people paste: the code itself or a link that ends with it.
create function app.code_from(p_token text) returns text language sql immutable set search_path = '' as $$
  select upper(regexp_replace(coalesce((
    select part from unnest(regexp_split_to_array(btrim(p_token), '[/?#=]')) with ordinality as s(part, n)
    where part <> '' order by n desc limit 1), ''), '[\s-]', '', 'g'))
$$;

create function public.get_my_room() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  r rooms;
begin
  select * into r from rooms where id = app.active_room(v_me);
  if r.id is null then return '[]'::jsonb; end if;
  return jsonb_build_array(jsonb_build_object('room_id', r.id, 'name', r.name,
    'seat_count', case when r.seat_count > 0 then r.seat_count else 5 end,
    'chat_muted', coalesce((select m.chat_muted from room_members m where m.room_id = r.id and m.user_id = v_me), false)));
end $$;

create function public.get_room_members() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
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
      'hidden_scope', null, 'pose', v.pose, 'working_on', c.working_on, 'stuck_with', v.stuck_with,
      'celebrating', v.celebrating, 'visit_joined_at', v.joined_at, 'profession', p.profession,
      'time_zone', p.time_zone, 'pet', p.pet, 'pet_name', p.pet_name) order by m.seat, m.user_id)
    from room_members m
    left join profiles p on p.id = m.user_id
    left join lateral (select * from visits x where x.room_id = v_room and x.user_id = m.user_id and x.ended_at is null limit 1) v on true
    left join lateral (select * from check_ins y where y.room_id = v_room and y.user_id = m.user_id and y.day = app.today(m.user_id)) c on true
    where m.room_id = v_room), '[]'::jsonb);
end $$;

create function public.get_my_crews() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_active uuid := app.active_room(v_me);
begin
  return coalesce((
    select jsonb_agg(jsonb_build_object(
      'room_id', r.id, 'name', r.name, 'theme', r.theme,
      'here_count', app.desk_holders(r.id),
      'member_count', (select count(*) from room_members x where x.room_id = r.id),
      'is_active', r.id = v_active, 'started_by_me', r.started_by = v_me,
      'unread_count', (select count(*) from messages g where g.room_id = r.id and g.author_id is distinct from v_me
                       and (m.last_read_at is null or g.created_at > m.last_read_at)),
      'chat_muted', m.chat_muted) order by m.joined_at, r.id)
    from room_members m join rooms r on r.id = m.room_id
    where m.user_id = v_me), '[]'::jsonb);
end $$;

create function public.set_active_crew(p_room_id uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  if p_room_id is null then raise exception 'invalid_input' using detail = 'p_room_id is required'; end if;
  perform app.require_member(p_room_id, app.uid());
  perform app.set_active_room(app.uid(), p_room_id);
end $$;

-- Answers the room the person is in afterwards: the active one, else the
-- one they joined last, else null.
create function public.leave_crew(p_room_id uuid) returns uuid language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_was_active uuid;
  v_next uuid;
begin
  if p_room_id is null then raise exception 'invalid_input' using detail = 'p_room_id is required'; end if;
  perform app.require_member(p_room_id, v_me);
  update visits set status = 'left', ended_at = app.now() where room_id = p_room_id and user_id = v_me and ended_at is null;
  delete from room_members where room_id = p_room_id and user_id = v_me;
  perform realtime.send(jsonb_build_object('user_id', v_me), 'member_left', 'room:' || p_room_id, true);
  select active_room_id into v_was_active from profiles where id = v_me;
  if v_was_active is distinct from p_room_id and app.active_room(v_me) is not null then
    return app.active_room(v_me);
  end if;
  select room_id into v_next from room_members where user_id = v_me order by joined_at desc limit 1;
  update profiles set active_room_id = v_next where id = v_me;
  return v_next;
end $$;

create function public.create_my_crew(p_name text, p_theme text) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_name text := app.clean_room_name(app.text_arg(p_name, 'p_name', p_max => 60));
  v_theme text := app.text_arg(p_theme, 'p_theme');
  v_code text;
  v_room uuid;
begin
  if v_name = '' or char_length(v_name) > 40 then raise exception 'invalid_input' using detail = 'room names have 1 to 40 characters'; end if;
  if not v_theme = any (app.room_themes()) then raise exception 'invalid_input' using detail = 'unknown room theme'; end if;
  if (select count(*) from room_members where user_id = v_me) >= 20 then raise exception 'crew_limit'; end if;
  loop
    v_code := app.random_code(6);
    exit when not exists (select 1 from rooms where invite_code = v_code);
  end loop;
  insert into rooms (name, theme, seat_count, started_by, invite_code, visibility, approve_requests, created_at)
  values (v_name, v_theme, 5, v_me, v_code, 'invite_only', false, app.now())
  returning id into v_room;
  perform app.add_member(v_me, v_room);
  return jsonb_build_array(jsonb_build_object('room_id', v_room));
end $$;

create function public.join_crew(p_token text) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_code text := app.code_from(app.text_arg(p_token, 'p_token', p_max => 200));
  v_room uuid;
begin
  select id into v_room from rooms where v_code <> '' and invite_code = v_code;
  if v_room is null then raise exception 'invite_not_found'; end if;
  perform app.add_member(v_me, v_room);
  return jsonb_build_array(jsonb_build_object('room_id', v_room));
end $$;

create function public.request_to_join(p_room uuid, p_note text) returns text language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_note text := app.text_arg(p_note, 'p_note', p_max => 120, p_optional => true);
  r rooms;
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  select * into r from rooms where id = p_room;
  if r.id is null or r.visibility <> 'public' then raise exception 'not_public'; end if;
  if app.is_member(p_room, v_me) then raise exception 'already_in_crew'; end if;
  if not r.approve_requests then
    perform app.add_member(v_me, p_room);
    return 'joined';
  end if;
  if exists (select 1 from join_requests where room_id = p_room and user_id = v_me and status = 'pending') then
    raise exception 'request_pending';
  end if;
  insert into join_requests (room_id, user_id, note, status, created_at) values (p_room, v_me, nullif(v_note, ''), 'pending', app.now());
  return 'requested';
end $$;

create function public.set_room_theme(p_theme text) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  r rooms := app.require_active_room(app.uid());
  v_theme text;
begin
  if r.started_by is distinct from app.uid() then raise exception 'not_room_starter'; end if;
  v_theme := app.text_arg(p_theme, 'p_theme');
  if not v_theme = any (app.room_themes()) then raise exception 'invalid_input' using detail = 'unknown room theme'; end if;
  update rooms set theme = v_theme where id = r.id;
  perform realtime.send(jsonb_build_object('theme', v_theme), 'room_updated', 'room:' || r.id, true);
end $$;

create function public.remove_room_member(p_room uuid, p_user uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  r rooms;
begin
  if p_room is null or p_user is null then raise exception 'invalid_input' using detail = 'p_room and p_user are required'; end if;
  r := app.require_member(p_room, v_me);
  if r.started_by is distinct from v_me then raise exception 'not_room_starter'; end if;
  if p_user = v_me then raise exception 'cannot_target_self'; end if;
  if not app.is_member(p_room, p_user) then raise exception 'not_found'; end if;
  update visits set status = 'left', ended_at = app.now() where room_id = p_room and user_id = p_user and ended_at is null;
  delete from room_members where room_id = p_room and user_id = p_user;
  update profiles set active_room_id = null where id = p_user and active_room_id = p_room;
  perform realtime.send(jsonb_build_object('user_id', p_user), 'member_removed', 'room:' || p_room, true);
end $$;

create function public.share_invite() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare r rooms := app.require_active_room(app.uid());
begin
  return jsonb_build_array(jsonb_build_object('invite_url', app.site_url() || '/join/' || r.invite_code, 'invite_code', r.invite_code));
end $$;

create function public.my_invite_code() returns text language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  return (select invite_code from rooms where id = app.active_room(app.uid()));
end $$;

-- ---------------------------------------------------------------------------
-- desks, statuses, check-ins, the done list and plays

-- The caller's open visit in their active room, or "sit down first".
create function app.my_visit(p_user uuid) returns public.visits language plpgsql set search_path = '' as $$
declare
  r public.rooms := app.require_active_room(p_user);
  v public.visits := app.open_visit(r.id, p_user);
begin
  if v.id is null then raise exception 'not_seated'; end if;
  return v;
end $$;

create function app.seat_count(p_room uuid) returns int language sql stable set search_path = '' as $$
  select coalesce((select case when seat_count > 0 then seat_count end from public.rooms where id = p_room), 5)
$$;

create function app.upsert_check_in(p_room uuid, p_user uuid, p_text text) returns void language sql set search_path = '' as $$
  insert into public.check_ins (room_id, user_id, day, working_on, created_at, updated_at)
  values (p_room, p_user, app.today(p_user), p_text, app.now(), app.now())
  on conflict (room_id, user_id, day) do update set working_on = excluded.working_on, updated_at = excluded.updated_at
$$;

create function app.status_post(p_room uuid, p_author uuid, p_event text, p_body text, p_thread uuid, p_id uuid default null)
returns void language sql set search_path = '' as $$
  insert into public.status_posts (id, room_id, author_id, body, system_event, thread_id, closed, created_at)
  values (coalesce(p_id, gen_random_uuid()), p_room, p_author, p_body, p_event, p_thread, false, app.now())
$$;

create function app.close_open_thread(p_room uuid, p_user uuid) returns void language plpgsql set search_path = '' as $$
declare t public.stuck_threads := app.open_thread(p_room, p_user);
begin
  if t.id is null then return; end if;
  update public.stuck_threads set closed_at = app.now() where id = t.id;
  update public.status_posts set closed = true where thread_id = t.id and not closed;
end $$;

create function public.sit_down() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  r rooms := app.require_active_room(v_me);
  v visits := app.open_visit(r.id, v_me);
begin
  if v.id is not null and not app.holds_desk(v) then
    -- Away for longer than a desk is held: the old visit is over.
    perform app.end_visit(v.id);
    v := null;
  end if;
  if v.id is not null then
    if v.status <> 'seated' then
      update visits set status = 'seated', away_since = null where id = v.id;
    end if;
  else
    if app.desk_holders(r.id, v_me) >= app.seat_count(r.id) then raise exception 'desks_full'; end if;
    insert into visits (room_id, user_id, status, pose, joined_at)
    values (r.id, v_me, 'seated', 'working', app.now()) returning * into v;
  end if;
  perform app.beat(v.id);
  return jsonb_build_array(jsonb_build_object('visit_id', v.id, 'needs_check_in', (app.today_check_in(r.id, v_me)).id is null));
end $$;

create function public.set_away(p_away boolean) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v visits;
begin
  if p_away is null then raise exception 'invalid_input' using detail = 'p_away must be true or false'; end if;
  v := app.my_visit(v_me);
  if p_away then
    if v.status <> 'away' then update visits set status = 'away', away_since = app.now() where id = v.id; end if;
    return;
  end if;
  if v.status = 'seated' then return; end if;
  if not app.holds_desk(v) and app.desk_holders(v.room_id, v_me) >= app.seat_count(v.room_id) then
    raise exception 'desks_full';
  end if;
  update visits set status = 'seated', away_since = null where id = v.id;
  perform app.beat(v.id);
end $$;

-- The app's beat. An away visit whose desk hold has lapsed is no longer
-- open to the app: it has to sit down again.
create function public.heartbeat() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_room uuid := app.active_room(v_me);
  v visits;
begin
  if v_room is not null then
    v := app.open_visit(v_room, v_me);
    if v.id is not null then perform app.beat(v.id); end if;
  end if;
  return jsonb_build_array(jsonb_build_object('visit_open', v.id is not null and app.holds_desk(v)));
end $$;

create function public.leave_room() returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  perform app.end_visits_of(app.uid());
end $$;

create function public.check_in(p_working_on text) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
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
end $$;

create function public.set_pose(p_pose text, p_text text default null) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_pose text := app.text_arg(p_pose, 'p_pose');
  v_text text;
  v visits;
  t stuck_threads;
  msg messages;
begin
  if v_pose not in ('working', 'need_hand', 'celebrating') then raise exception 'invalid_input' using detail = 'unknown pose'; end if;
  v_text := coalesce(app.text_arg(p_text, 'p_text', p_max => 80, p_optional => true), '');
  v := app.my_visit(v_me);
  if v_pose = 'working' then
    if v.pose = 'need_hand' then perform app.close_open_thread(v.room_id, v_me); end if;
    update visits set pose = v_pose, stuck_with = null, celebrating = null where id = v.id;
    if v_text <> '' then perform app.upsert_check_in(v.room_id, v_me, v_text); end if;
    return;
  end if;
  if v_pose = 'need_hand' then
    t := app.open_thread(v.room_id, v_me);
    if t.id is null then
      insert into stuck_threads (room_id, user_id, stuck_since) values (v.room_id, v_me, app.now()) returning * into t;
    end if;
    update visits set pose = v_pose, stuck_with = nullif(v_text, ''), celebrating = null where id = v.id;
    msg := app.system_message(v.room_id, v_me, 'need_hand', v_text, t.id);
    perform app.status_post(v.room_id, v_me, 'need_hand', v_text, t.id, msg.id);
    return;
  end if;
  if v.pose = 'need_hand' then perform app.close_open_thread(v.room_id, v_me); end if;
  update visits set pose = v_pose, celebrating = nullif(v_text, ''), stuck_with = null where id = v.id;
  msg := app.system_message(v.room_id, v_me, 'celebrating', v_text);
  perform app.status_post(v.room_id, v_me, 'celebrating', v_text, null, msg.id);
end $$;

create function public.get_done_today(p_user uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  if p_user is null then raise exception 'invalid_input' using detail = 'p_user is required'; end if;
  if not app.shares_room(app.uid(), p_user) then return '[]'::jsonb; end if;
  return coalesce((select jsonb_agg(jsonb_build_object('id', d.id, 'text', d.text, 'done_at', d.done_at) order by d.done_at, d.id)
    from done_items d where d.user_id = p_user and d.day = app.today(p_user)), '[]'::jsonb);
end $$;

create function public.mark_done(p_text text) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_text text := app.text_arg(p_text, 'p_text', 1, 80);
  v_day date := app.today(v_me);
  v_room uuid := app.active_room(v_me);
  d done_items;
begin
  if (select count(*) from done_items where user_id = v_me and day = v_day) >= 20 then raise exception 'rate_limited'; end if;
  insert into done_items (room_id, user_id, day, text, done_at) values (v_room, v_me, v_day, v_text, app.now()) returning * into d;
  if v_room is not null then perform app.system_message(v_room, v_me, 'finished', v_text); end if;
  return jsonb_build_array(jsonb_build_object('id', d.id, 'text', d.text, 'done_at', d.done_at));
end $$;

-- Plays are sent by the server in the caller's name; clients cannot speak
-- on the play channel themselves.
create function public.send_play(p_kind text, p_to uuid, p_outcome text, p_land_x double precision default null, p_land_y double precision default null)
returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_kind text := app.text_arg(p_kind, 'p_kind');
  v_outcome text := nullif(app.text_arg(p_outcome, 'p_outcome', p_optional => true), '');
  v visits;
  v_play jsonb;
begin
  if v_kind = 'poke' then
    if p_to is null or v_outcome is not null then raise exception 'invalid_input' using detail = 'a poke needs a target and no outcome'; end if;
  elsif v_kind = 'ball' then
    if v_outcome is null or v_outcome not in ('hit', 'bin', 'miss') then raise exception 'invalid_input' using detail = 'unknown ball outcome'; end if;
    if (v_outcome = 'hit') <> (p_to is not null) then raise exception 'invalid_input' using detail = 'only a hit has a target'; end if;
  else
    raise exception 'invalid_input' using detail = 'unknown play';
  end if;
  v := app.my_visit(v_me);
  if p_to = v_me then raise exception 'cannot_target_self'; end if;
  if p_to is not null and not app.is_member(v.room_id, p_to) then raise exception 'not_found' using detail = 'the target is not in this room'; end if;
  v_play := jsonb_build_object('kind', v_kind, 'from', v_me, 'to', p_to, 'at', app.now());
  if v_kind = 'ball' then v_play := v_play || jsonb_build_object('outcome', v_outcome); end if;
  if v_kind = 'ball' and v_outcome = 'miss' and p_land_x is not null and p_land_y is not null then
    v_play := v_play || jsonb_build_object('land', jsonb_build_object('x', least(1, greatest(0, p_land_x)), 'y', least(1, greatest(0, p_land_y))));
  end if;
  perform realtime.send(v_play, 'play', 'play:' || v.room_id, true);
end $$;
