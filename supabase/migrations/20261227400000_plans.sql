-- Plans: a person's posted time in one of their rooms, once or on repeating
-- weekdays, which others say they will join. A plan keeps its wall-clock time
-- in the zone it was posted in (its poster's), so a weekly 09:30 stays 09:30
-- there across daylight-saving changes; every read expands it into dated
-- occurrences.
--
-- One occurrence of a repeating plan is cancelled by skipping its date, and
-- moved by skipping it and posting that one occurrence as a plan of its own
-- (`moved_from`), which takes the occurrence's joiners along.

alter table public.rooms
  add column if not exists house_topic text,
  add column if not exists table_no int;

create table public.plans (
  id uuid primary key default gen_random_uuid(),
  room_id uuid not null references public.rooms (id) on delete cascade,
  posted_by uuid not null references auth.users (id) on delete cascade,
  title text not null,
  note text,
  -- The date it starts from, in its zone; a once plan's only date.
  first_date date not null,
  start_minute int not null check (start_minute between 0 and 1439),
  minutes int not null check (minutes between 15 and 480),
  repeats text not null default 'once' check (repeats in ('once', 'weekdays', 'custom')),
  -- Bit 0 Monday … bit 6 Sunday; none for a once plan.
  weekdays int check (weekdays between 1 and 127),
  tz text not null,
  moved_from uuid references public.plans (id) on delete set null,
  created_at timestamptz not null default app.now(),
  cancelled_at timestamptz,
  check ((repeats = 'once') = (weekdays is null))
);
create index plans_room on public.plans (room_id) where cancelled_at is null;
create index plans_poster on public.plans (posted_by, created_at);

create table public.plan_skips (
  plan_id uuid not null references public.plans (id) on delete cascade,
  for_date date not null,
  created_at timestamptz not null default app.now(),
  primary key (plan_id, for_date)
);

-- Who said they would join one occurrence (the poster is in without a row).
create table public.plan_joins (
  plan_id uuid not null references public.plans (id) on delete cascade,
  for_date date not null,
  user_id uuid not null references auth.users (id) on delete cascade,
  created_at timestamptz not null default app.now(),
  primary key (plan_id, for_date, user_id)
);
create index plan_joins_user on public.plan_joins (user_id);

alter table public.plans enable row level security;
alter table public.plan_skips enable row level security;
alter table public.plan_joins enable row level security;
revoke all on public.plans, public.plan_skips, public.plan_joins from anon, authenticated;

-- ---------------------------------------------------------------------------
-- rules

create function app.date_arg(p_value text, p_name text, p_optional boolean default false) returns date
language plpgsql immutable set search_path = '' as $$
begin
  if p_value is null then
    if p_optional then return null; end if;
    raise exception 'invalid_input' using detail = p_name || ' is required';
  end if;
  if p_value !~ '^\d{4}-\d{2}-\d{2}$' then raise exception 'invalid_input' using detail = p_name || ' must be a date'; end if;
  return p_value::date;
exception when invalid_datetime_format or datetime_field_overflow then
  raise exception 'invalid_input' using detail = p_name || ' must be a date';
end $$;

-- A given zone, or the person's own when none is given.
create function app.zone_arg(p_zone text, p_user uuid) returns text language plpgsql stable set search_path = '' as $$
begin
  if p_zone is null or btrim(p_zone) = '' then return app.zone_of(p_user); end if;
  if char_length(p_zone) > 64 or not app.is_time_zone(p_zone) then raise exception 'invalid_input' using detail = 'unknown time zone'; end if;
  return p_zone;
end $$;

create function app.minute_arg(p_clock text, p_name text) returns int language plpgsql immutable set search_path = '' as $$
declare v text := app.clock_arg(p_clock, p_name);
begin
  if v is null then raise exception 'invalid_input' using detail = p_name || ' is required'; end if;
  return split_part(v, ':', 1)::int * 60 + split_part(v, ':', 2)::int;
end $$;

-- How far a zone's clocks are ahead of UTC at an instant.
create function app.zone_offset(p_zone text, p_at timestamptz) returns interval language sql stable set search_path = '' as $$
  select (p_at at time zone p_zone) - (p_at at time zone 'UTC')
$$;

-- The instant at which a clock in the zone shows the date and minute. A time
-- that comes twice (autumn) is its first coming, as the app reads it (the
-- database's own reading takes the second); a time the zone skips (spring)
-- reads with the offset before the change, so 02:30 lands at 03:30.
create function app.wall_instant(p_day date, p_minute int, p_zone text) returns timestamptz
language plpgsql stable set search_path = '' as $$
declare
  v_naive timestamptz := (p_day::timestamp + make_interval(mins => p_minute)) at time zone 'UTC';
  v_before interval := app.zone_offset(p_zone, v_naive - interval '1 day');
  v_best timestamptz;
  o interval;
begin
  foreach o in array array[v_before, app.zone_offset(p_zone, v_naive + interval '1 day')] loop
    if app.zone_offset(p_zone, v_naive - o) = o and (v_best is null or v_naive - o < v_best) then v_best := v_naive - o; end if;
  end loop;
  return coalesce(v_best, v_naive - v_before);
end $$;

-- Whether a date is a day of a weekly rule (bit 0 Monday).
create function app.on_weekday(p_mask int, p_day date) returns boolean language sql immutable set search_path = '' as $$
  select (coalesce(p_mask, 0) & (1 << (extract(isodow from p_day)::int - 1))) <> 0
$$;

-- The dated times of a rule that touch [p_from, p_to): a once rule's one date,
-- or every date from p_first (when given) whose weekday is in the mask.
create function app.rule_occurrences(p_first date, p_mask int, p_start_minute int, p_minutes int, p_zone text,
                                     p_from timestamptz, p_to timestamptz)
returns table (for_date date, starts_at timestamptz) language sql stable set search_path = '' as $$
  select o.d, o.at from (
    select d::date as d, app.wall_instant(d::date, p_start_minute, p_zone) as at
    from generate_series(
      (case when p_mask is null then p_first
            else greatest(p_first, (p_from at time zone p_zone)::date - 1) end)::timestamp,
      (case when p_mask is null then p_first else (p_to at time zone p_zone)::date + 1 end)::timestamp,
      interval '1 day') d
    where p_mask is null or app.on_weekday(p_mask, d::date)
  ) o
  where o.at + make_interval(mins => p_minutes) > p_from and o.at < p_to
$$;

-- The start of a plan on one of its dates; null when the plan has no
-- occurrence that day (not one of its days, or skipped). A cancelled plan
-- still answers, for the notes that tell its joiners.
create function app.occurrence_start(p public.plans, p_day date) returns timestamptz language sql stable set search_path = '' as $$
  select app.wall_instant(p_day, p.start_minute, p.tz)
  where p_day is not null
    and case when p.repeats = 'once' then p_day = p.first_date
             else p_day >= p.first_date and app.on_weekday(p.weekdays, p_day) end
    and not exists (select 1 from public.plan_skips s where s.plan_id = p.id and s.for_date = p_day)
$$;

-- The occurrences of a live plan that touch [p_from, p_to), earliest first.
create function app.plan_occurrences(p public.plans, p_from timestamptz, p_to timestamptz)
returns table (for_date date, starts_at timestamptz) language sql stable set search_path = '' as $$
  select o.for_date, o.starts_at
  from app.rule_occurrences(p.first_date, p.weekdays, p.start_minute, p.minutes, p.tz, p_from, p_to) o
  where p.cancelled_at is null
    and not exists (select 1 from public.plan_skips s where s.plan_id = p.id and s.for_date = o.for_date)
  order by o.starts_at
$$;

-- A plan counts against its poster's limit while it has a time still to
-- come. A moved occurrence is part of the plan it came from.
create function app.active_plan_count(p_user uuid) returns int language sql stable set search_path = '' as $$
  select count(*)::int from public.plans p
  where p.posted_by = p_user and p.cancelled_at is null and p.moved_from is null
    and case when p.repeats <> 'once' then true
             else app.occurrence_start(p, p.first_date) + make_interval(mins => p.minutes) > app.now() end
$$;

-- The people who said they would join an occurrence, the poster left out.
create function app.occurrence_joiners(p_plan uuid, p_day date) returns setof uuid language sql stable set search_path = '' as $$
  select j.user_id from public.plan_joins j
  join public.plans p on p.id = j.plan_id
  where j.plan_id = p_plan and j.for_date = p_day and j.user_id <> p.posted_by
$$;

-- A plan's room name as the viewer may read it: theirs or listed for anyone.
create function app.room_name_for(p_room uuid, p_viewer uuid) returns text language sql stable set search_path = '' as $$
  select r.name from public.rooms r where r.id = p_room and (app.is_member(r.id, p_viewer) or r.visibility = 'public')
$$;

-- One occurrence as the app reads a plan.
create function app.plan_row(p public.plans, p_day date, p_start timestamptz, p_viewer uuid) returns jsonb
language sql stable set search_path = '' as $$
  select jsonb_build_object(
    'plan_id', p.id, 'room_id', p.room_id, 'room_name', app.room_name_for(p.room_id, p_viewer),
    'house_topic', (select r.house_topic from public.rooms r where r.id = p.room_id),
    'title', p.title, 'note', p.note,
    'posted_by', p.posted_by, 'poster_name', pr.name, 'poster_avatar_id', pr.avatar_id,
    'poster_avatar_key', app.avatar_key(pr.avatar_id),
    'is_quillmoor', app.are_rarederuza(p_viewer, p.posted_by), 'is_mine', p.posted_by = p_viewer,
    'starts_at', p_start, 'for_date', p_day, 'poster_tz', p.tz,
    'joiners', coalesce((
      select jsonb_agg(jsonb_build_object('id', x.id, 'name', x.name) order by x.ord, x.at, x.id)
      from (select p.posted_by as id, app.display_name(p.posted_by) as name, 0 as ord, p.created_at as at
            union all
            select j.user_id, app.display_name(j.user_id), 1, j.created_at from public.plan_joins j
            where j.plan_id = p.id and j.for_date = p_day and j.user_id <> p.posted_by
              and app.hidden_scope(p_viewer, j.user_id) is distinct from 'person') x), '[]'::jsonb),
    'minutes', p.minutes, 'repeats', p.repeats, 'weekdays', p.weekdays,
    'in_progress', p_start <= app.now() and app.now() < p_start + make_interval(mins => p.minutes),
    'joining_count', (select count(*) from app.occurrence_joiners(p.id, p_day)),
    'i_joined', exists (select 1 from public.plan_joins j where j.plan_id = p.id and j.for_date = p_day and j.user_id = p_viewer),
    -- Leaving keeps the way back in, so this does not depend on having joined.
    'can_join', p.posted_by <> p_viewer and app.is_member(p.room_id, p_viewer)
                and p_start + make_interval(mins => p.minutes) > app.now())
  from (select 1) one left join public.profiles pr on pr.id = p.posted_by
$$;

-- What a plan note tells about one occurrence.
create function app.plan_note(p public.plans, p_day date, p_start timestamptz, p_viewer uuid) returns jsonb
language sql stable set search_path = '' as $$
  select jsonb_build_object('session_id', p.id, 'for_date', p_day, 'starts_at', p_start, 'room_id', p.room_id,
    'room_name', app.room_name_for(p.room_id, p_viewer), 'title', p.title, 'poster_name', app.display_name(p.posted_by))
$$;

create function app.tell(p_user uuid, p_actor uuid, p_room uuid, p_kind text, p_payload jsonb) returns void language sql set search_path = '' as $$
  insert into public.notifications (user_id, actor_id, room_id, kind, silent, payload, created_at)
  values (p_user, p_actor, p_room, p_kind, false, p_payload, app.now())
$$;

-- A plan the person posted; anyone else's reads as not theirs to change.
create function app.own_plan(p_plan uuid, p_user uuid) returns public.plans language plpgsql stable set search_path = '' as $$
declare p public.plans;
begin
  if p_plan is null then raise exception 'invalid_input' using detail = 'p_plan is required'; end if;
  select * into p from public.plans where id = p_plan;
  if p.id is null or not (p.posted_by = p_user or app.is_member(p.room_id, p_user)) then
    raise exception 'not_found' using detail = 'no such plan';
  end if;
  if p.posted_by <> p_user then raise exception 'not_poster' using detail = 'only its poster changes a plan'; end if;
  return p;
end $$;

-- "Weekdays", "Every day" or the short names of a mask's days.
create function app.mask_label(p_mask int) returns text language sql immutable set search_path = '' as $$
  select case when p_mask = 31 then 'Weekdays' when p_mask = 127 then 'Every day'
    else (select string_agg(n, ', ' order by i) from unnest(array['Mon','Tue','Wed','Thu','Fri','Sat','Sun']) with ordinality d(n, i)
          where (p_mask & (1 << (i::int - 1))) <> 0) end
$$;

-- ---------------------------------------------------------------------------
-- procedures

create function public.get_upcoming_plans(p_scope text, p_room uuid, p_days int) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_scope text := app.one_of(coalesce(p_scope, 'all'), 'p_scope', array['room', 'all', 'mine']);
  v_days int := coalesce(p_days, 7);
begin
  if v_days < 1 or v_days > 60 then raise exception 'invalid_input' using detail = 'p_days is out of range'; end if;
  if v_scope = 'room' then
    if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
    perform app.require_member(p_room, v_me);
  end if;
  return coalesce((select jsonb_agg(app.plan_row(p, o.for_date, o.starts_at, v_me) order by o.starts_at, p.id)
    from plans p cross join lateral app.plan_occurrences(p, app.now(), app.now() + make_interval(days => v_days)) o
    where p.cancelled_at is null
      and (p_room is null or p.room_id = p_room)
      and app.hidden_scope(v_me, p.posted_by) is distinct from 'person'
      and case v_scope
        when 'room' then true
        -- The user's rooms, and what their rarederuza post wherever they sit.
        when 'all' then p.posted_by = v_me or app.is_member(p.room_id, v_me) or app.are_rarederuza(v_me, p.posted_by)
        else p.posted_by = v_me
          or exists (select 1 from plan_joins j where j.plan_id = p.id and j.for_date = o.for_date and j.user_id = v_me)
      end), '[]'::jsonb);
end $$;

create function public.post_plan(p_room uuid, p_title text, p_local_date text, p_start_time text, p_minutes int,
                                 p_repeat text default 'once', p_weekdays int default null, p_tz text default null)
returns text language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_room rooms;
  v_title text := app.text_arg(p_title, 'p_title', 1, 60);
  v_date date := app.date_arg(p_local_date, 'p_local_date');
  v_start int := app.minute_arg(p_start_time, 'p_start_time');
  v_repeat text := app.one_of(coalesce(p_repeat, 'once'), 'p_repeat', array['once', 'weekdays', 'custom']);
  v_tz text := app.zone_arg(p_tz, v_me);
  v_mask int;
  v_at timestamptz;
  p plans;
  o record;
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  v_room := app.require_member(p_room, v_me);
  if v_start % 30 <> 0 then raise exception 'invalid_input' using detail = 'a plan starts on the half hour'; end if;
  if p_minutes is null or p_minutes < 15 or p_minutes > 480 then
    raise exception 'invalid_input' using detail = 'a plan lasts 15 minutes to 8 hours';
  end if;
  v_mask := case v_repeat when 'once' then null when 'weekdays' then 31 else p_weekdays end;
  if v_repeat = 'custom' and (v_mask is null or v_mask < 1 or v_mask > 127) then
    raise exception 'invalid_input' using detail = 'a custom repeat needs its days';
  end if;
  v_at := app.wall_instant(v_date, v_start, v_tz);
  if v_at <= app.now() then raise exception 'invalid_input' using detail = 'that time has passed'; end if;
  if v_date > (app.now() at time zone v_tz)::date + 60 then
    raise exception 'invalid_input' using detail = 'a plan starts within 60 days';
  end if;
  if app.active_plan_count(v_me) >= app.setting_int('app.active_plans_per_person', 5) then
    raise exception 'rate_limited active_plans' using detail = 'too many times posted';
  end if;
  if (select count(*) from plans x where x.posted_by = v_me and x.moved_from is null
      and (x.created_at at time zone app.zone_of(v_me))::date = app.today(v_me))
     >= app.setting_int('app.plan_posts_per_day', 20) then
    raise exception 'rate_limited posts' using detail = 'too many times posted today';
  end if;

  insert into plans (room_id, posted_by, title, first_date, start_minute, minutes, repeats, weekdays, tz, created_at)
  values (v_room.id, v_me, v_title, v_date, v_start, p_minutes, v_repeat, v_mask, v_tz, app.now())
  returning * into p;
  select * into o from app.plan_occurrences(p, app.now(), app.now() + interval '61 days') limit 1;

  if o.for_date is not null then
    -- The room hears of it, and so do the poster's rarederuza elsewhere,
    -- unless they muted the poster or hid them.
    perform app.tell(m.user_id, v_me, v_room.id, 'plan_open', app.plan_note(p, o.for_date, o.starts_at, m.user_id))
    from room_members m
    where m.room_id = v_room.id and m.user_id <> v_me and app.hidden_scope(m.user_id, v_me) is distinct from 'person';
    perform app.tell(l.user_id, v_me, v_room.id, 'quillmoor_plan',
      app.plan_note(p, o.for_date, o.starts_at, l.user_id)
      || jsonb_build_object('minutes', p.minutes, 'when_label', coalesce(app.mask_label(p.weekdays), '')))
    from quillmoor_links l
    where l.other_id = v_me and l.removed_at is null and not l.muted
      and not app.is_member(v_room.id, l.user_id) and app.hidden_scope(l.user_id, v_me) is distinct from 'person';
  end if;
  return p.id::text;
end $$;

create function public.cancel_plan(p_plan uuid, p_for_date text default null) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  p plans := app.own_plan(p_plan, v_me);
  v_date date := app.date_arg(p_for_date, 'p_for_date', true);
  v_at timestamptz;
begin
  if p.cancelled_at is not null then return; end if;
  if v_date is not null then
    v_at := app.occurrence_start(p, v_date);
    if v_at is null then raise exception 'session_not_found' using detail = 'the plan has no time that day'; end if;
  end if;

  if v_date is not null and p.repeats <> 'once' then
    insert into plan_skips (plan_id, for_date, created_at) values (p.id, v_date, app.now()) on conflict do nothing;
    perform app.tell(j, v_me, p.room_id, 'plan_cancelled', app.plan_note(p, v_date, v_at, j))
    from app.occurrence_joiners(p.id, v_date) j;
    return;
  end if;

  -- The whole plan: everyone who said they would join a time still to come
  -- hears once, of the first such time.
  perform app.tell(x.user_id, v_me, p.room_id, 'plan_cancelled', app.plan_note(p, x.for_date, x.starts_at, x.user_id))
  from (select distinct on (j.user_id) j.user_id, j.for_date, app.occurrence_start(p, j.for_date) as starts_at
        from plan_joins j
        where j.plan_id = p.id and j.user_id <> p.posted_by
          and app.occurrence_start(p, j.for_date) + make_interval(mins => p.minutes) > app.now()
        order by j.user_id, j.for_date) x;
  update plans set cancelled_at = app.now() where id = p.id;
end $$;

create function public.reschedule_plan(p_plan uuid, p_for_date text, p_expected_start text, p_expected_room uuid, p_room uuid,
                                       p_local_date text, p_start_time text, p_tz text)
returns text language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  p plans := app.own_plan(p_plan, v_me);
  v_old_date date := app.date_arg(p_for_date, 'p_for_date');
  v_expected timestamptz := app.time_arg(p_expected_start, 'p_expected_start');
  v_date date := app.date_arg(p_local_date, 'p_local_date');
  v_start int := app.minute_arg(p_start_time, 'p_start_time');
  v_tz text := app.zone_arg(p_tz, v_me);
  v_old_at timestamptz := app.occurrence_start(p, v_old_date);
  v_at timestamptz;
  v_moved plans;
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  -- What the poster saw must still be what there is: the same time, in the same room, not yet begun.
  if p.cancelled_at is not null or v_old_at is null or v_old_at <> v_expected
     or p.room_id is distinct from p_expected_room or v_old_at <= app.now() then
    raise exception 'invalid_input stale_plan' using detail = 'the plan changed';
  end if;
  if not app.is_member(p_room, v_me)
     or exists (select 1 from app.occurrence_joiners(p.id, v_old_date) j where not app.is_member(p_room, j)) then
    raise exception 'invalid_input room_access' using detail = 'someone who joined is not in that room';
  end if;
  v_at := app.wall_instant(v_date, v_start, v_tz);
  if v_at <= app.now() or v_date > (app.now() at time zone v_tz)::date + 60 then
    raise exception 'invalid_input start' using detail = 'a plan starts within the next 60 days';
  end if;
  if v_at = v_old_at and p_room = p.room_id then return p.id::text; end if;

  if p.repeats = 'once' then
    update plans set room_id = p_room, first_date = v_date, start_minute = v_start, tz = v_tz where id = p.id returning * into v_moved;
  else
    insert into plan_skips (plan_id, for_date, created_at) values (p.id, v_old_date, app.now()) on conflict do nothing;
    insert into plans (room_id, posted_by, title, note, first_date, start_minute, minutes, repeats, weekdays, tz, moved_from, created_at)
    values (p_room, v_me, p.title, p.note, v_date, v_start, p.minutes, 'once', null, v_tz, p.id, app.now())
    returning * into v_moved;
  end if;
  update plan_joins set plan_id = v_moved.id, for_date = v_date where plan_id = p.id and for_date = v_old_date;
  perform app.tell(j, v_me, p_room, 'plan_rescheduled',
    app.plan_note(v_moved, v_date, v_at, j) || jsonb_build_object('old_starts_at', v_old_at))
  from app.occurrence_joiners(v_moved.id, v_date) j;
  return v_moved.id::text;
end $$;
