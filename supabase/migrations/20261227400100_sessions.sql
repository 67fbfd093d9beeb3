-- Saying one will join a time: an occurrence of a plan, or of a house
-- room's scheduled session. House rooms (run by the product, listed for
-- anyone) keep a weekly timetable of sessions in their own zone.

create table public.house_sessions (
  id uuid primary key default gen_random_uuid(),
  room_id uuid not null references public.rooms (id) on delete cascade,
  title text not null,
  weekdays int not null check (weekdays between 1 and 127),
  start_minute int not null check (start_minute between 0 and 1439),
  minutes int not null check (minutes between 15 and 480),
  tz text not null,
  created_at timestamptz not null default app.now()
);

create table public.house_session_rsvps (
  session_id uuid not null references public.house_sessions (id) on delete cascade,
  for_date date not null,
  user_id uuid not null references auth.users (id) on delete cascade,
  created_at timestamptz not null default app.now(),
  primary key (session_id, for_date, user_id)
);

alter table public.house_sessions enable row level security;
alter table public.house_session_rsvps enable row level security;
revoke all on public.house_sessions, public.house_session_rsvps from anon, authenticated;

-- A house session of a listed house room, with its start on a date; the
-- start is null when the session does not run that day.
create function app.house_session_on(p_session uuid, p_day date) returns table (minutes int, starts_at timestamptz)
language sql stable set search_path = '' as $$
  select s.minutes, case when app.on_weekday(s.weekdays, p_day) then app.wall_instant(p_day, s.start_minute, s.tz) end
  from public.house_sessions s join public.rooms r on r.id = s.room_id
  where s.id = p_session and r.house and r.visibility = 'public'
$$;

-- The time to join: a plan's occurrence the person may join, or a house
-- session's; anything else, or a time that is over, is no session.
create function app.joinable(p_session uuid, p_day date, p_user uuid) returns text language plpgsql stable set search_path = '' as $$
declare
  p public.plans;
  h record;
  v_at timestamptz;
begin
  if p_session is null or p_day is null then raise exception 'invalid_input' using detail = 'p_session and p_for_date are required'; end if;
  select * into p from public.plans where id = p_session;
  if p.id is not null then
    v_at := app.occurrence_start(p, p_day);
    if p.cancelled_at is null and app.is_member(p.room_id, p_user) and v_at is not null
       and v_at + make_interval(mins => p.minutes) > app.now() then
      return 'plan';
    end if;
    raise exception 'session_not_found';
  end if;
  select * into h from app.house_session_on(p_session, p_day);
  if h.starts_at is not null and h.starts_at + make_interval(mins => h.minutes) > app.now() then return 'house'; end if;
  raise exception 'session_not_found';
end $$;

create function public.rsvp_session(p_session uuid, p_for_date text) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_day date := app.date_arg(p_for_date, 'p_for_date');
begin
  if app.joinable(p_session, v_day, v_me) = 'plan' then
    -- The poster is in already.
    insert into plan_joins (plan_id, for_date, user_id, created_at)
    select p_session, v_day, v_me, app.now() from plans where id = p_session and posted_by <> v_me
    on conflict do nothing;
  else
    insert into house_session_rsvps (session_id, for_date, user_id, created_at) values (p_session, v_day, v_me, app.now())
    on conflict do nothing;
  end if;
end $$;

create function public.unrsvp_session(p_session uuid, p_for_date text) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_day date := app.date_arg(p_for_date, 'p_for_date');
begin
  if app.joinable(p_session, v_day, v_me) = 'plan' then
    delete from plan_joins where plan_id = p_session and for_date = v_day and user_id = v_me;
  else
    delete from house_session_rsvps where session_id = p_session and for_date = v_day and user_id = v_me;
  end if;
end $$;

-- The house rooms' sessions of the coming week that are not over yet.
create function public.list_upcoming_sessions() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return coalesce((select jsonb_agg(jsonb_build_object(
      'session_id', s.id, 'room_id', s.room_id, 'title', s.title, 'house_topic', r.house_topic, 'table_no', r.table_no,
      'starts_at', o.starts_at, 'for_date', o.for_date, 'minutes', s.minutes,
      'in_progress', o.starts_at <= app.now(),
      'rsvped', exists (select 1 from house_session_rsvps x where x.session_id = s.id and x.for_date = o.for_date and x.user_id = v_me))
      order by o.starts_at, s.id)
    from house_sessions s
    join rooms r on r.id = s.room_id and r.house and r.visibility = 'public'
    cross join lateral app.rule_occurrences(null, s.weekdays, s.start_minute, s.minutes, s.tz,
                                            app.now(), app.now() + interval '7 days') o), '[]'::jsonb);
end $$;
