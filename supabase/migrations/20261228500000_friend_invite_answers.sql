-- Answering invites: a room invite's preview before joining, and a friend
-- invite's answer that makes the two rarederuza, puts the receiver in the
-- sender's room and plans the picked time there for both.

alter table public.person_invites add column if not exists picked_free jsonb;

-- A friend invite is found by its link's token or by its six-character code,
-- typed in any case and with spaces or dashes.
create or replace function app.invite_by_token(p_token text) returns public.person_invites language sql stable set search_path = '' as $$
  select * from public.person_invites
  where token = app.text_arg(p_token, 'p_token', p_max => 64)
     or (length(p_token) < 43 and code = upper(regexp_replace(p_token, '[\s-]', '', 'g')))
  limit 1
$$;

-- What a room invite (a link or a code) leads to, for the join dialog: never
-- who is in the room, only how many desks are taken.
create function public.preview_invite(p_token text) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_code text := app.code_from(app.text_arg(p_token, 'p_token', p_max => 200));
  r rooms;
  v_inviter text;
begin
  select * into r from rooms where v_code <> '' and invite_code = v_code;
  if r.id is null then return '[]'::jsonb; end if;
  select nullif(split_part(btrim(coalesce(name, '')), ' ', 1), '') into v_inviter from profiles where id = r.started_by;
  return jsonb_build_array(jsonb_build_object(
    'status', 'ok',
    'room_id', r.id,
    'room_name', r.name,
    'inviter_name', v_inviter,
    'seats_taken', (select count(*) from room_members m where m.room_id = r.id),
    'seat_count', app.seat_count(r.id),
    'already_member', auth.uid() is not null and app.is_member(r.id, auth.uid())));
end $$;

create or replace function public.preview_person_invite(p_token text) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  i person_invites := app.invite_by_token(p_token);
  v_state text;
  s profiles;
  r rooms;
  v_viewer uuid := auth.uid();
  v_members jsonb;
begin
  if i.id is null then return jsonb_build_array(jsonb_build_object('status', 'not_found')); end if;
  v_state := app.invite_state(i);
  if v_state in ('revoked', 'expired', 'claimed') then
    return jsonb_build_array(jsonb_build_object('status',
      case v_state when 'revoked' then 'not_found' when 'expired' then 'expired' else 'used_up' end));
  end if;
  select * into s from profiles where id = i.sender_id;
  select * into r from rooms where id = i.room_id;
  -- First names and avatars only, the sender first, then by seat.
  select jsonb_build_object(
      'count', count(*),
      'avatars', coalesce(jsonb_agg(coalesce(p.avatar_id::text, '') order by (m.user_id <> i.sender_id), m.seat), '[]'::jsonb),
      'names', coalesce(jsonb_agg(coalesce(nullif(split_part(btrim(coalesce(p.name, '')), ' ', 1), ''), '')
                 order by (m.user_id <> i.sender_id), m.seat), '[]'::jsonb))
    into v_members
  from room_members m join profiles p on p.id = m.user_id
  where r.id is not null and m.room_id = r.id;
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
    -- What the receiver painted earlier is theirs alone to see again.
    'free', case when v_viewer is not null and v_viewer <> i.sender_id then coalesce(i.picked_free, '[]'::jsonb) else '[]'::jsonb end,
    'is_self', v_viewer is not distinct from i.sender_id,
    'already_rarederuza', v_viewer is not null and v_viewer <> i.sender_id and app.are_rarederuza(v_viewer, i.sender_id),
    'already_in_room', v_viewer is not null and i.room_id is not null and app.is_member(i.room_id, v_viewer),
    'seat_count', case when r.id is null then null else app.seat_count(r.id) end,
    'member_count', case when r.id is null then null else (v_members ->> 'count')::int end,
    'member_avatar_keys', coalesce(v_members -> 'avatars', '[]'::jsonb),
    'member_first_names', coalesce(v_members -> 'names', '[]'::jsonb),
    'invite_code', case when r.id is null then null else r.invite_code end));
end $$;

-- Whether a start lies on the grid, in the future and with its whole session
-- inside one offered range.
create function app.invite_start_ok(i public.person_invites, p_start timestamptz) returns boolean language sql stable set search_path = '' as $$
  select p_start > app.now()
    and extract(epoch from p_start)::bigint % 1800 = 0
    and exists (select 1 from public.person_invite_ranges r where r.invite_id = i.id and r.starts_at <= p_start
                and p_start + make_interval(mins => i.minutes) <= r.ends_at)
$$;

-- The receiver's pick (none clears it) and the free time they painted.
create or replace function public.pick_person_invite_start(p_token text, p_start text, p_name text, p_free jsonb) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  i person_invites := app.invite_by_token(p_token);
  v_state text;
  v_start timestamptz;
  v_free jsonb;
begin
  if i.id is null then raise exception 'invite_not_found'; end if;
  v_state := app.invite_state(i);
  if v_state = 'expired' then raise exception 'invite_expired'; end if;
  if v_state = 'claimed' then raise exception 'invite_used_up'; end if;
  if v_state = 'revoked' then raise exception 'invite_not_found'; end if;
  if auth.uid() is not distinct from i.sender_id then raise exception 'own_invite'; end if;
  v_start := app.time_arg(p_start, 'p_start', p_optional => true);
  if v_start is not null and not exists (select 1 from person_invite_ranges r where r.invite_id = i.id and r.starts_at <= v_start
                 and v_start + make_interval(mins => i.minutes) <= r.ends_at) then
    raise exception 'invalid_input' using detail = 'the start is outside the offered times';
  end if;
  if p_free is not null and jsonb_typeof(p_free) <> 'null' then
    select coalesce(jsonb_agg(jsonb_build_object('starts_at', f.starts_at, 'ends_at', f.ends_at) order by f.n), '[]'::jsonb)
      into v_free from app.ranges_arg(p_free, 'p_free') f;
  end if;
  update person_invites set picked_start = v_start,
    picked_name = case when v_start is null then null
                       else nullif(app.text_arg(p_name, 'p_name', p_max => 60, p_optional => true), '') end,
    picked_free = case when auth.uid() is null then picked_free else coalesce(v_free, picked_free) end
  where id = i.id;
  return jsonb_build_array(jsonb_build_object('status', 'ok', 'picked_start', v_start));
end $$;

-- A friend invite puts its receiver in the sender's room only while a desk is
-- free there.
create or replace function app.invite_join_room(i public.person_invites, p_user uuid) returns text language plpgsql set search_path = '' as $$
begin
  if i.room_id is null then return 'joined'; end if;
  if not exists (select 1 from public.rooms where id = i.room_id) then return 'room_full'; end if;
  if app.is_member(i.room_id, p_user) then return 'already_member'; end if;
  if (select count(*) from public.room_members where room_id = i.room_id) >= app.seat_count(i.room_id) then return 'room_full'; end if;
  if (select count(*) from public.room_members where user_id = p_user) >= 20 then return 'crew_limit'; end if;
  perform app.add_member(p_user, i.room_id, false);
  return 'joined';
end $$;

alter table public.person_invites add column if not exists session_id uuid references public.plans (id) on delete set null;
alter table public.person_invites add column if not exists quillmoor_formed boolean not null default false;
alter table public.person_invites add column if not exists was_rarederuza boolean not null default false;

create or replace function app.claim_answer(p_invite uuid, p_result text) returns jsonb language sql stable set search_path = '' as $$
  select jsonb_build_array(jsonb_build_object(
    'result', p_result, 'sender_id', i.sender_id, 'sender_name', coalesce(s.name, ''),
    'sender_avatar_key', s.avatar_id::text,
    'room_id', coalesce(i.room_id::text, ''), 'room_name', coalesce(r.name, ''),
    'starts_at', i.claimed_start, 'room_status', i.room_status, 'minutes', i.minutes,
    'session_id', i.session_id, 'quillmoor_formed', i.quillmoor_formed, 'already_rarederuza', i.was_rarederuza,
    'slot_status', case when i.claimed_start is null then 'none' when i.claimed_start <= app.now() then 'passed'
                        when i.session_id is not null then 'planned' else 'none' end))
  from public.person_invites i
  left join public.profiles s on s.id = i.sender_id
  left join public.rooms r on r.id = i.room_id
  where i.id = p_invite
$$;

create or replace function public.claim_person_invite(p_token text, p_start text) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  i person_invites := app.invite_by_token(p_token);
  v_start timestamptz;
  v_room_status text;
  v_was boolean;
  v_plan uuid;
  v_tz text;
  v_local timestamp;
begin
  if i.id is null or i.revoked then raise exception 'invite_not_found'; end if;
  if i.sender_id = v_me then raise exception 'own_invite'; end if;
  if i.claimed_by = v_me then return app.claim_answer(i.id, 'already_claimed'); end if;
  if i.claimed_by is not null then raise exception 'invite_used_up'; end if;
  if app.invite_state(i) = 'expired' then raise exception 'invite_expired'; end if;
  v_start := case when p_start is not null then app.time_arg(p_start, 'p_start') else i.picked_start end;
  if v_start is not null and not app.invite_start_ok(i, v_start) then
    raise exception 'invalid_input' using detail = 'start is not one of the offered times';
  end if;

  v_was := app.are_rarederuza(v_me, i.sender_id);
  if not v_was then perform app.link_rarederuza(i.sender_id, v_me, 'friend_invite'); end if;
  v_room_status := app.invite_join_room(i, v_me);

  -- The picked time becomes a once plan of the sender's, in their zone, with
  -- the receiver joining; only when the receiver is in that room.
  if v_start is not null and i.room_id is not null and v_room_status in ('joined', 'already_member') then
    v_tz := coalesce(i.tz, app.zone_of(i.sender_id));
    v_local := v_start at time zone v_tz;
    insert into plans (room_id, posted_by, title, first_date, start_minute, minutes, repeats, weekdays, tz, created_at)
    values (i.room_id, i.sender_id, 'Cowork', v_local::date,
            extract(hour from v_local)::int * 60 + extract(minute from v_local)::int, i.minutes, 'once', null, v_tz, app.now())
    returning id into v_plan;
    insert into plan_joins (plan_id, for_date, user_id, created_at) values (v_plan, v_local::date, v_me, app.now());
  end if;

  update person_invites set claimed_by = v_me, claimed_at = app.now(), claimed_start = v_start,
    room_status = v_room_status, session_id = v_plan, quillmoor_formed = not v_was, was_rarederuza = v_was
  where id = i.id;

  perform app.tell(i.sender_id, v_me, i.room_id, 'friend_invite_accepted', jsonb_build_object(
    'invite_id', i.id, 'claimer_id', v_me, 'claimer_name', coalesce((select name from profiles where id = v_me), ''),
    'starts_at', v_start, 'minutes', i.minutes, 'session_id', v_plan, 'room_id', i.room_id,
    'room_name', (select name from rooms where id = i.room_id), 'room_status', v_room_status,
    'slot_status', case when v_plan is not null then 'planned' when v_start is null then 'none' else 'passed' end));
  return app.claim_answer(i.id, 'claimed');
end $$;

-- The sender's list shows the planned session of a claimed invite.
create or replace function public.my_person_invites() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  return coalesce((select jsonb_agg(jsonb_build_object(
        'invite_id', i.id, 'state', app.invite_state(i), 'code', i.code, 'note', i.note, 'picked_start', i.picked_start,
        'picked_name', i.picked_name, 'claimed_name', (select name from profiles where id = i.claimed_by),
        'claimed_start', i.claimed_start, 'claimed_at', i.claimed_at, 'session_id', i.session_id, 'expires_at', i.expires_at,
        'room_id', coalesce(i.room_id::text, ''), 'room_name', coalesce((select name from rooms where id = i.room_id), ''),
        'created_at', i.created_at, 'minutes', i.minutes, 'ranges', app.invite_ranges(i.id), 'room_status', i.room_status)
      order by i.created_at, i.id)
    from person_invites i where i.sender_id = app.uid()), '[]'::jsonb);
end $$;

revoke execute on all functions in schema public from public;
grant execute on all functions in schema public to anon, authenticated, service_role;
