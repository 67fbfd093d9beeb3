-- Free hours: each person's free ranges for a day of their own calendar
-- (minutes of that day, in the zone they gave), which the people of their
-- rooms read on the schedule; and asking someone to add theirs for a day.

create table public.availability (
  user_id uuid not null references auth.users (id) on delete cascade,
  local_date date not null,
  tz text not null,
  -- [[start, end], ...] in minutes of the day, sorted and not overlapping.
  free_ranges jsonb not null,
  updated_at timestamptz not null default app.now(),
  primary key (user_id, local_date)
);

create table public.availability_requests (
  id uuid primary key default gen_random_uuid(),
  room_id uuid not null references public.rooms (id) on delete cascade,
  from_id uuid not null references auth.users (id) on delete cascade,
  to_id uuid not null references auth.users (id) on delete cascade,
  for_date date not null,
  created_at timestamptz not null default app.now()
);
create index availability_requests_from on public.availability_requests (from_id, created_at);

alter table public.availability enable row level security;
alter table public.availability_requests enable row level security;
revoke all on public.availability, public.availability_requests from anon, authenticated;

-- Free ranges given as [[start, end], ...]: whole minutes of one day, each
-- range at least a minute long; overlapping or touching ranges merge.
create function app.free_ranges_arg(p_value jsonb) returns jsonb language plpgsql immutable set search_path = '' as $$
declare
  item jsonb;
  v_pairs int[] := '{}';
  v_out jsonb := '[]'::jsonb;
  v_start int;
  v_end int;
  r record;
begin
  if jsonb_typeof(p_value) <> 'array' then raise exception 'invalid_input' using detail = 'p_ranges must be a list'; end if;
  if jsonb_array_length(p_value) > 48 then raise exception 'invalid_input' using detail = 'too many ranges'; end if;
  for item in select * from jsonb_array_elements(p_value) loop
    if jsonb_typeof(item) <> 'array' or jsonb_array_length(item) <> 2
       or jsonb_typeof(item -> 0) <> 'number' or jsonb_typeof(item -> 1) <> 'number'
       or (item ->> 0) !~ '^\d+$' or (item ->> 1) !~ '^\d+$'
       or (item ->> 0)::int >= (item ->> 1)::int or (item ->> 1)::int > 1440 then
      raise exception 'invalid_input' using detail = 'a range is [start, end] in minutes of the day';
    end if;
  end loop;
  v_start := null;
  for r in select (e ->> 0)::int as s, (e ->> 1)::int as e from jsonb_array_elements(p_value) e order by 1, 2 loop
    if v_start is null then v_start := r.s; v_end := r.e;
    elsif r.s <= v_end then v_end := greatest(v_end, r.e);
    else
      v_out := v_out || jsonb_build_array(jsonb_build_array(v_start, v_end));
      v_start := r.s; v_end := r.e;
    end if;
  end loop;
  if v_start is not null then v_out := v_out || jsonb_build_array(jsonb_build_array(v_start, v_end)); end if;
  return v_out;
end $$;

create function public.get_room_availability(p_room uuid, p_from text, p_days int) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_from date := app.date_arg(p_from, 'p_from');
  v_days int := coalesce(p_days, 7);
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  perform app.require_member(p_room, v_me);
  if v_days < 1 or v_days > 31 then raise exception 'invalid_input' using detail = 'p_days is out of range'; end if;
  return coalesce((select jsonb_agg(jsonb_build_object('user_id', a.user_id, 'local_date', a.local_date, 'tz', a.tz,
        'free_ranges', a.free_ranges, 'updated_at', a.updated_at) order by a.local_date, a.user_id)
    from availability a join room_members m on m.room_id = p_room and m.user_id = a.user_id
    where a.local_date >= v_from and a.local_date < v_from + v_days
      and app.hidden_scope(v_me, a.user_id) is distinct from 'person'), '[]'::jsonb);
end $$;

-- No ranges (null) clears the day; an empty list says "not free".
create function public.set_availability(p_date text, p_ranges jsonb, p_tz text default null) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_date date := app.date_arg(p_date, 'p_date');
  v_tz text := app.zone_arg(p_tz, v_me);
  v_today date := (app.now() at time zone v_tz)::date;
begin
  if v_date < v_today - 7 or v_date > v_today + 90 then raise exception 'invalid_input' using detail = 'p_date is out of range'; end if;
  if p_ranges is null or jsonb_typeof(p_ranges) = 'null' then
    delete from availability where user_id = v_me and local_date = v_date;
    return;
  end if;
  insert into availability (user_id, local_date, tz, free_ranges, updated_at)
  values (v_me, v_date, v_tz, app.free_ranges_arg(p_ranges), app.now())
  on conflict (user_id, local_date) do update set tz = excluded.tz, free_ranges = excluded.free_ranges, updated_at = excluded.updated_at;
end $$;

create function public.request_availability(p_room uuid, p_user uuid, p_date text) returns text
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_room rooms;
  v_date date := app.date_arg(p_date, 'p_date');
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  v_room := app.require_member(p_room, v_me);
  perform app.require_other(p_user, v_me);
  if not app.is_member(p_room, p_user) then raise exception 'user_not_in_room'; end if;
  if exists (select 1 from availability a where a.user_id = p_user and a.local_date = v_date) then return 'already_added'; end if;
  if exists (select 1 from availability_requests q where q.from_id = v_me and q.to_id = p_user and q.for_date = v_date) then
    raise exception 'rate_limited already_asked' using detail = 'asked for that day already';
  end if;
  if (select count(*) from availability_requests q
      where q.from_id = v_me and (q.created_at at time zone app.zone_of(v_me))::date = app.today(v_me))
     >= app.setting_int('app.availability_requests_per_day', 20) then
    raise exception 'rate_limited asks' using detail = 'too many asks today';
  end if;
  insert into availability_requests (room_id, from_id, to_id, for_date, created_at) values (p_room, v_me, p_user, v_date, app.now());
  perform app.tell(p_user, v_me, p_room, 'availability_request',
                   jsonb_build_object('room_id', p_room, 'for_date', v_date, 'room_name', v_room.name));
  return 'sent';
end $$;
