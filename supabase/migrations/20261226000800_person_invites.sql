-- Friend invites: a link offering free time to one other person. The link's
-- token is the only secret; a preview shows what the sender chose to share
-- and nothing else.

-- A list of at most 20 {starts_at, ends_at} ranges, each ending after it starts.
create function app.ranges_arg(p_value jsonb, p_name text) returns table (starts_at timestamptz, ends_at timestamptz, n int)
language plpgsql stable set search_path = '' as $$
declare
  r jsonb;
  k int := 0;
begin
  if p_value is null or jsonb_typeof(p_value) <> 'array' or jsonb_array_length(p_value) > 20 then
    raise exception 'invalid_input' using detail = p_name || ' must be a list of at most 20';
  end if;
  for r in select * from jsonb_array_elements(p_value) loop
    if jsonb_typeof(r) <> 'object' then raise exception 'invalid_input' using detail = p_name || ' holds a bad range'; end if;
    starts_at := app.time_arg(r ->> 'starts_at', 'starts_at');
    ends_at := app.time_arg(r ->> 'ends_at', 'ends_at');
    if ends_at <= starts_at then raise exception 'invalid_input' using detail = 'a range must end after it starts'; end if;
    n := k;
    k := k + 1;
    return next;
  end loop;
end $$;

create function app.invite_state(i public.person_invites) returns text language sql stable set search_path = '' as $$
  select case when i.revoked then 'revoked' when i.claimed_by is not null then 'claimed' when i.expires_at <= app.now() then 'expired'
              when i.picked_start is not null then 'picked' else 'open' end
$$;

create function app.invite_ranges(p_invite uuid) returns jsonb language sql stable set search_path = '' as $$
  select coalesce(jsonb_agg(jsonb_build_object('id', r.id, 'starts_at', r.starts_at, 'ends_at', r.ends_at, 'passed', r.ends_at <= app.now())
    order by r.position), '[]'::jsonb)
  from public.person_invite_ranges r where r.invite_id = p_invite
$$;

create function app.invite_by_token(p_token text) returns public.person_invites language sql stable set search_path = '' as $$
  select * from public.person_invites where token = app.text_arg(p_token, 'p_token', p_max => 64)
$$;

-- Puts the claimer into the sender's room when there is one and it has space.
create function app.invite_join_room(i public.person_invites, p_user uuid) returns text language plpgsql set search_path = '' as $$
begin
  if i.room_id is null then return 'joined'; end if;
  if not exists (select 1 from public.rooms where id = i.room_id) then return 'room_full'; end if;
  if app.is_member(i.room_id, p_user) then return 'already_member'; end if;
  if (select count(*) from public.room_members where user_id = p_user) >= 20 then return 'crew_limit'; end if;
  perform app.add_member(p_user, i.room_id, false);
  return 'joined';
end $$;

create function public.person_invites_enabled() returns boolean language sql stable set search_path = '' as $$
  select true
$$;

create function public.create_person_invite(p_room uuid, p_ranges jsonb, p_minutes int, p_note text, p_tz text) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_note text;
  v_tz text;
  v_code text;
  i person_invites;
begin
  if p_room is not null and not app.is_member(p_room, v_me) then raise exception 'not_in_crew'; end if;
  perform count(*) from app.ranges_arg(p_ranges, 'p_ranges');
  if p_minutes is null or p_minutes < 15 or p_minutes > 480 then raise exception 'invalid_input' using detail = 'p_minutes is out of range'; end if;
  v_note := app.text_arg(p_note, 'p_note', p_max => 140, p_optional => true);
  v_tz := app.text_arg(p_tz, 'p_tz', p_max => 64, p_optional => true);
  loop
    v_code := app.random_code(6);
    exit when not exists (select 1 from person_invites where code = v_code);
  end loop;
  insert into person_invites (token, code, sender_id, room_id, minutes, note, tz, created_at, expires_at)
  values (rtrim(translate(encode(extensions.gen_random_bytes(32), 'base64'), '+/', '-_'), '='), v_code, v_me, p_room, p_minutes,
          nullif(v_note, ''), nullif(v_tz, ''), app.now(), app.now() + interval '7 days')
  returning * into i;
  insert into person_invite_ranges (invite_id, position, starts_at, ends_at)
  select i.id, r.n, r.starts_at, r.ends_at from app.ranges_arg(p_ranges, 'p_ranges') r;
  return jsonb_build_array(jsonb_build_object('invite_id', i.id, 'invite_url', app.site_url() || '/d/' || i.token, 'invite_code', i.code,
    'range_ids', (select coalesce(jsonb_agg(id order by position), '[]'::jsonb) from person_invite_ranges where invite_id = i.id),
    'expires_at', i.expires_at));
end $$;

-- Open to anyone holding the link, signed in or not.
create function public.preview_person_invite(p_token text) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  i person_invites := app.invite_by_token(p_token);
  v_state text;
  s profiles;
  r rooms;
  v_viewer uuid := auth.uid();
begin
  if i.id is null then return jsonb_build_array(jsonb_build_object('status', 'not_found')); end if;
  v_state := app.invite_state(i);
  if v_state in ('revoked', 'expired', 'claimed') then
    return jsonb_build_array(jsonb_build_object('status',
      case v_state when 'revoked' then 'not_found' when 'expired' then 'expired' else 'used_up' end));
  end if;
  select * into s from profiles where id = i.sender_id;
  select * into r from rooms where id = i.room_id;
  return jsonb_build_array(jsonb_build_object(
    'status', 'ok',
    'sender_first_name', nullif(split_part(btrim(coalesce(s.name, '')), ' ', 1), ''),
    'sender_avatar_key', s.avatar_id::text,
    'sender_profession', s.profession,
    'sender_tz', i.tz,
    'room_name', r.name,
    'room_theme', r.theme,
    'note', i.note,
    'minutes', i.minutes,
    'ranges', app.invite_ranges(i.id),
    'picked_start', i.picked_start,
    'is_self', v_viewer is not distinct from i.sender_id,
    'already_in_room', v_viewer is not null and i.room_id is not null and app.is_member(i.room_id, v_viewer),
    'invite_code', i.code));
end $$;

create function public.pick_person_invite_start(p_token text, p_start text, p_name text, p_free jsonb) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  i person_invites := app.invite_by_token(p_token);
  v_state text;
  v_start timestamptz;
begin
  if i.id is null then raise exception 'invite_not_found'; end if;
  v_state := app.invite_state(i);
  if v_state = 'expired' then raise exception 'invite_expired'; end if;
  if v_state = 'claimed' then raise exception 'invite_used_up'; end if;
  if v_state = 'revoked' then raise exception 'invite_not_found'; end if;
  if auth.uid() is not distinct from i.sender_id then raise exception 'own_invite'; end if;
  v_start := app.time_arg(p_start, 'p_start');
  if not exists (select 1 from person_invite_ranges r where r.invite_id = i.id and r.starts_at <= v_start
                 and v_start + make_interval(mins => i.minutes) <= r.ends_at) then
    raise exception 'invalid_input' using detail = 'the start is outside the offered times';
  end if;
  if p_free is not null and jsonb_typeof(p_free) <> 'null' then perform count(*) from app.ranges_arg(p_free, 'p_free'); end if;
  update person_invites set picked_start = v_start,
    picked_name = nullif(app.text_arg(p_name, 'p_name', p_max => 60, p_optional => true), '')
  where id = i.id;
  return jsonb_build_array(jsonb_build_object('status', 'ok', 'picked_start', v_start));
end $$;

create function app.claim_answer(p_invite uuid, p_result text) returns jsonb language sql stable set search_path = '' as $$
  select jsonb_build_array(jsonb_build_object(
    'result', p_result, 'sender_id', i.sender_id, 'sender_name', coalesce(s.name, ''),
    'room_id', coalesce(i.room_id::text, ''), 'room_name', coalesce(r.name, ''),
    'starts_at', i.claimed_start, 'room_status', i.room_status, 'minutes', i.minutes,
    'slot_status', case when i.claimed_start is null then 'none' when i.claimed_start <= app.now() then 'passed' else 'planned' end))
  from public.person_invites i
  left join public.profiles s on s.id = i.sender_id
  left join public.rooms r on r.id = i.room_id
  where i.id = p_invite
$$;

create function public.claim_person_invite(p_token text, p_start text) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  i person_invites := app.invite_by_token(p_token);
  v_start timestamptz;
begin
  if i.id is null or i.revoked then raise exception 'invite_not_found'; end if;
  if i.sender_id = v_me then raise exception 'own_invite'; end if;
  if i.claimed_by = v_me then return app.claim_answer(i.id, 'already_claimed'); end if;
  if i.claimed_by is not null then raise exception 'invite_used_up'; end if;
  if app.invite_state(i) = 'expired' then raise exception 'invite_expired'; end if;
  v_start := case when p_start is not null then app.time_arg(p_start, 'p_start') else i.picked_start end;
  update person_invites set claimed_by = v_me, claimed_at = app.now(), claimed_start = v_start,
    room_status = app.invite_join_room(i, v_me)
  where id = i.id;
  return app.claim_answer(i.id, 'claimed');
end $$;

create function public.revoke_person_invite(p_invite uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  if p_invite is null then raise exception 'invalid_input' using detail = 'p_invite is required'; end if;
  update person_invites set revoked = true where id = p_invite and sender_id = app.uid();
  if not found then raise exception 'not_found'; end if;
end $$;

create function public.retry_person_invite_room(p_invite uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare i person_invites;
begin
  if p_invite is null then raise exception 'invalid_input' using detail = 'p_invite is required'; end if;
  select * into i from person_invites where id = p_invite and sender_id = app.uid();
  if i.id is null or i.claimed_by is null then raise exception 'not_found'; end if;
  update person_invites set room_status = app.invite_join_room(i, i.claimed_by) where id = i.id returning * into i;
  return jsonb_build_array(jsonb_build_object('room_status', i.room_status, 'session_id', null,
    'slot_status', case when i.claimed_start is not null then 'planned' else 'none' end));
end $$;

create function public.my_person_invites() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  return coalesce((select jsonb_agg(jsonb_build_object(
        'invite_id', i.id, 'state', app.invite_state(i), 'code', i.code, 'note', i.note, 'picked_start', i.picked_start,
        'picked_name', i.picked_name, 'claimed_name', (select name from profiles where id = i.claimed_by),
        'claimed_start', i.claimed_start, 'claimed_at', i.claimed_at, 'session_id', null, 'expires_at', i.expires_at,
        'room_id', coalesce(i.room_id::text, ''), 'room_name', coalesce((select name from rooms where id = i.room_id), ''),
        'created_at', i.created_at, 'minutes', i.minutes, 'ranges', app.invite_ranges(i.id), 'room_status', i.room_status)
      order by i.created_at, i.id)
    from person_invites i where i.sender_id = app.uid()), '[]'::jsonb);
end $$;

-- A pasted token or code: a friend invite ("person") or a room's code ("room").
create function public.resolve_invite(p_value text) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_value text := app.text_arg(p_value, 'p_value', p_max => 64);
  v_upper text := upper(regexp_replace(v_value, '[\s-]', '', 'g'));
begin
  if exists (select 1 from person_invites where token = v_value or code = v_upper) then
    return jsonb_build_array(jsonb_build_object('kind', 'person'));
  end if;
  if exists (select 1 from rooms where invite_code = v_upper) then
    return jsonb_build_array(jsonb_build_object('kind', 'room'));
  end if;
  return jsonb_build_array(jsonb_build_object('kind', null));
end $$;
