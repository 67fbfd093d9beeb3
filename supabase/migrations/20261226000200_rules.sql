-- Shared rules of rooms, desks and people, used by the procedures and by
-- the row-level policies. They live in the app schema, which the API does
-- not expose.

create function app.is_member(p_room uuid, p_user uuid default auth.uid())
returns boolean language sql stable security definer set search_path = '' as $$
  select p_user is not null and exists (select 1 from public.room_members m where m.room_id = p_room and m.user_id = p_user)
$$;

create function app.shares_room(p_a uuid, p_b uuid)
returns boolean language sql stable security definer set search_path = '' as $$
  select p_a is not null and p_b is not null and (p_a = p_b or exists (
    select 1 from public.room_members x join public.room_members y on y.room_id = x.room_id
    where x.user_id = p_a and y.user_id = p_b))
$$;

-- Private channels room:<id> and play:<id> are for the room's members.
create function app.may_join_topic(p_topic text)
returns boolean language plpgsql stable security definer set search_path = '' as $$
declare
  m text[] := regexp_match(coalesce(p_topic, ''), '^(room|play):([0-9a-fA-F-]{36})$');
begin
  return m is not null and app.is_member(m[2]::uuid, auth.uid());
end $$;

grant execute on function app.now(), app.is_member(uuid, uuid), app.shares_room(uuid, uuid), app.may_join_topic(text)
  to anon, authenticated, service_role;

-- The signed-in caller; the service's own key has no person behind it.
create function app.uid() returns uuid language plpgsql stable set search_path = '' as $$
declare u uuid := auth.uid();
begin
  if u is null then
    raise exception 'not authenticated' using errcode = '42501';
  end if;
  return u;
end $$;

-- Text arguments: trimmed, no control characters, length in characters.
create function app.text_arg(p_value text, p_name text, p_min int default null, p_max int default null, p_optional boolean default false)
returns text language plpgsql immutable set search_path = '' as $$
declare t text;
begin
  if p_value is null then
    if p_optional then return null; end if;
    raise exception 'invalid_input' using detail = p_name || ' is required';
  end if;
  t := regexp_replace(p_value, '^\s+|\s+$', '', 'g');
  if t ~ '[\x01-\x08\x0b\x0c\x0e-\x1f\x7f]' then
    raise exception 'invalid_input' using detail = p_name || ' holds control characters';
  end if;
  if p_min is not null and char_length(t) < p_min then
    raise exception 'invalid_input' using detail = p_name || ' is too short';
  end if;
  if p_max is not null and char_length(t) > p_max then
    raise exception 'invalid_input' using detail = p_name || ' is too long';
  end if;
  return t;
end $$;

-- A list of ids given as JSON; null reads as no ids when p_null_ok.
create function app.uuid_list(p_value jsonb, p_name text, p_null_ok boolean default false)
returns uuid[] language plpgsql immutable set search_path = '' as $$
declare
  item jsonb;
  out uuid[] := '{}';
begin
  if p_value is null or jsonb_typeof(p_value) = 'null' then
    if p_null_ok then return out; end if;
    raise exception 'invalid_input' using detail = p_name || ' must be a list';
  end if;
  if jsonb_typeof(p_value) <> 'array' then
    raise exception 'invalid_input' using detail = p_name || ' must be a list';
  end if;
  for item in select * from jsonb_array_elements(p_value) loop
    if jsonb_typeof(item) <> 'string' or (item #>> '{}') !~* '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$' then
      raise exception 'invalid_input' using detail = p_name || ' must hold ids';
    end if;
    out := out || (item #>> '{}')::uuid;
  end loop;
  return out;
end $$;

-- Time arguments come as ISO texts; one that is not a time is bad input.
create function app.time_arg(p_value text, p_name text, p_optional boolean default false) returns timestamptz
language plpgsql stable set search_path = '' as $$
begin
  if p_value is null then
    if p_optional then return null; end if;
    raise exception 'invalid_input' using detail = p_name || ' must be a time';
  end if;
  return p_value::timestamptz;
exception when invalid_datetime_format or datetime_field_overflow or invalid_parameter_value then
  raise exception 'invalid_input' using detail = p_name || ' must be a time';
end $$;

create function app.is_time_zone(p_zone text) returns boolean language plpgsql stable set search_path = '' as $$
begin
  if p_zone is null or btrim(p_zone) = '' then return false; end if;
  perform now() at time zone p_zone;
  return true;
exception when others then
  return false;
end $$;

-- "Today" is the person's day in their profile's zone (UTC without one).
create function app.today(p_user uuid) returns date language sql stable set search_path = '' as $$
  select (app.now() at time zone coalesce((select p.time_zone from public.profiles p where p.id = p_user), 'UTC'))::date
$$;

create function app.display_name(p_user uuid) returns text language sql stable set search_path = '' as $$
  select coalesce((select p.name from public.profiles p where p.id = p_user), '')
$$;

-- The room the person works in: the chosen one while they still belong to it.
create function app.active_room(p_user uuid) returns uuid language sql stable set search_path = '' as $$
  select p.active_room_id from public.profiles p
  where p.id = p_user and app.is_member(p.active_room_id, p_user)
$$;

create function app.require_active_room(p_user uuid) returns public.rooms language plpgsql stable set search_path = '' as $$
declare r public.rooms;
begin
  select * into r from public.rooms where id = app.active_room(p_user);
  if r.id is null then raise exception 'not_in_crew'; end if;
  return r;
end $$;

create function app.require_member(p_room uuid, p_user uuid) returns public.rooms language plpgsql stable set search_path = '' as $$
declare r public.rooms;
begin
  select * into r from public.rooms where id = p_room;
  if r.id is null or not app.is_member(p_room, p_user) then raise exception 'not_in_crew'; end if;
  return r;
end $$;

create function app.require_profile(p_user uuid) returns public.profiles language plpgsql stable set search_path = '' as $$
declare p public.profiles;
begin
  select * into p from public.profiles where id = p_user;
  if p.id is null then raise exception 'not_found' using detail = 'no profile for this account'; end if;
  return p;
end $$;

-- ---------------------------------------------------------------------------
-- desks and visits

-- A seated visit whose app stopped beating for 10 minutes is closed (its app
-- quit without saying so). Visits no app ever beat for (people written by a
-- seed) stay.
create function app.close_stale_visits(p_room uuid) returns void language sql set search_path = '' as $$
  update public.visits v set status = 'left', ended_at = app.now()
  from public.visit_beats b
  where b.visit_id = v.id and v.room_id = p_room and v.ended_at is null and v.status = 'seated'
    and b.beat_at <= app.now() - interval '10 minutes'
$$;

create function app.beat(p_visit uuid) returns void language sql set search_path = '' as $$
  insert into public.visit_beats (visit_id, beat_at) values (p_visit, app.now())
  on conflict (visit_id) do update set beat_at = excluded.beat_at
$$;

create function app.open_visit(p_room uuid, p_user uuid) returns public.visits language plpgsql set search_path = '' as $$
declare v public.visits;
begin
  perform app.close_stale_visits(p_room);
  select * into v from public.visits where room_id = p_room and user_id = p_user and ended_at is null limit 1;
  return v;
end $$;

-- A desk stays held while seated and for 30 minutes after stepping away.
create function app.holds_desk(v public.visits) returns boolean language sql stable set search_path = '' as $$
  select v.id is not null and v.ended_at is null and (v.status = 'seated'
    or (v.status = 'away' and v.away_since is not null and v.away_since > app.now() - interval '30 minutes'))
$$;

create function app.desk_holders(p_room uuid, p_except uuid default null) returns int language plpgsql set search_path = '' as $$
begin
  perform app.close_stale_visits(p_room);
  return (select count(*) from public.visits v
          where v.room_id = p_room and app.holds_desk(v) and v.user_id is distinct from p_except);
end $$;

create function app.end_visit(p_visit uuid) returns void language sql set search_path = '' as $$
  update public.visits set status = 'left', ended_at = app.now() where id = p_visit and ended_at is null
$$;

create function app.end_visits_of(p_user uuid, p_except_room uuid default null) returns void language sql set search_path = '' as $$
  update public.visits set status = 'left', ended_at = app.now()
  where user_id = p_user and ended_at is null and room_id is distinct from p_except_room
$$;

create function app.today_check_in(p_room uuid, p_user uuid) returns public.check_ins language sql stable set search_path = '' as $$
  select * from public.check_ins where room_id = p_room and user_id = p_user and day = app.today(p_user)
$$;

create function app.open_thread(p_room uuid, p_user uuid) returns public.stuck_threads language sql stable set search_path = '' as $$
  select * from public.stuck_threads
  where room_id = p_room and user_id = p_user and solved_at is null and closed_at is null
  order by stuck_since desc limit 1
$$;

create function app.system_message(p_room uuid, p_author uuid, p_event text, p_body text, p_thread uuid default null)
returns public.messages language sql set search_path = '' as $$
  insert into public.messages (room_id, thread_id, author_id, kind, system_event, body, created_at)
  values (p_room, p_thread, p_author, 'system', p_event, p_body, app.now())
  returning *
$$;

create function app.next_seat(p_room uuid) returns int language sql stable set search_path = '' as $$
  select min(s) from generate_series(0, (select count(*)::int from public.room_members where room_id = p_room)) s
  where not exists (select 1 from public.room_members m where m.room_id = p_room and m.seat = s)
$$;

-- A person sits at one desk at a time: moving to another room gets up from the old one.
create function app.set_active_room(p_user uuid, p_room uuid) returns void language plpgsql set search_path = '' as $$
begin
  if (select active_room_id from public.profiles where id = p_user) is not distinct from p_room then return; end if;
  perform app.end_visits_of(p_user, p_room);
  update public.profiles set active_room_id = p_room where id = p_user;
end $$;

-- Seats a new member and makes the room theirs; the room hears of it.
create function app.add_member(p_user uuid, p_room uuid, p_make_active boolean default true) returns void language plpgsql set search_path = '' as $$
begin
  if app.is_member(p_room, p_user) then raise exception 'already_in_crew'; end if;
  if (select count(*) from public.room_members where user_id = p_user) >= 20 then raise exception 'crew_limit'; end if;
  insert into public.room_members (room_id, user_id, seat, chat_muted, last_read_at, joined_at)
  values (p_room, p_user, app.next_seat(p_room), false, app.now(), app.now());
  if p_make_active then perform app.set_active_room(p_user, p_room); end if;
  perform realtime.send(jsonb_build_object('user_id', p_user), 'member_joined', 'room:' || p_room, true);
end $$;

-- ---------------------------------------------------------------------------
-- accounts: every new account gets its profile row

create function app.on_new_user() returns trigger language plpgsql security definer set search_path = '' as $$
begin
  insert into public.profiles (id, created_at) values (new.id, coalesce(new.created_at, app.now())) on conflict (id) do nothing;
  return new;
end $$;

create trigger on_auth_user_created after insert on auth.users for each row execute function app.on_new_user();

-- ---------------------------------------------------------------------------
-- who reads what

create policy "people read themselves and their room mates" on public.profiles
  for select to authenticated using (app.shares_room(auth.uid(), id));
create policy "members read their rooms" on public.rooms
  for select to authenticated using (app.is_member(id, auth.uid()));
create policy "members read the room's visits" on public.visits
  for select to authenticated using (app.is_member(room_id, auth.uid()));
create policy "members read the room's check-ins" on public.check_ins
  for select to authenticated using (app.is_member(room_id, auth.uid()));
create policy "members read the room's stuck threads" on public.stuck_threads
  for select to authenticated using (app.is_member(room_id, auth.uid()));
create policy "members read the room's chat and threads" on public.messages
  for select to authenticated using (
    case when room_id is not null then app.is_member(room_id, auth.uid())
         else exists (select 1 from public.stuck_threads t where t.id = thread_id) end);
create policy "people read their own notifications" on public.notifications
  for select to authenticated using (user_id = auth.uid());
create policy "room mates read today lists" on public.today_items
  for select to authenticated using (app.shares_room(auth.uid(), user_id));
create policy "room mates read today cheers" on public.today_item_cheers
  for select to authenticated using (app.shares_room(auth.uid(), item_user_id));

-- Only the columns the app reads; the rest of a profile stays behind the procedures.
grant select (id, name, profession, work_line, avatar_id, pet, pet_name, time_zone, links) on public.profiles to authenticated;
grant select (id, name, theme, seat_count, started_by, visibility, approve_requests, about, art_id, created_at) on public.rooms to authenticated;
grant select on public.messages, public.stuck_threads, public.visits, public.check_ins, public.notifications,
  public.today_items, public.today_item_cheers to authenticated;

-- The room's own channels.
create policy "members hear their room's private channels" on realtime.messages
  for select to authenticated using (app.may_join_topic(realtime.topic()));
create policy "members show themselves, only as themselves" on realtime.messages
  for insert to authenticated with check (
    extension = 'presence' and app.may_join_topic(realtime.topic())
    and payload ->> 'key' = auth.uid()::text
    and coalesce(payload #>> '{meta,user_id}', auth.uid()::text) = auth.uid()::text);

-- The realtime service follows these tables.
alter publication supabase_realtime add table public.visits, public.check_ins, public.messages, public.notifications,
  public.today_items, public.today_item_cheers;
