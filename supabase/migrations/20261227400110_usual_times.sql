-- Usual times: when the people of a room (in that room), or the caller and
-- their rarederuza (anywhere), have usually sat at a desk over the last
-- weeks, by weekday and half-hour of the caller's own clock; and the start
-- times they suggest for a new plan.
--
-- Someone is usually here in a weekday's half-hour when they were at a desk
-- in any part of it on at least two different dates of that weekday, and on
-- at least half the weeks looked at (two of the default four). A visit
-- counts for at most 12 hours, so that one never closed cannot fill the
-- week. People who turned off sharing their usual hours count only for
-- themselves, and people the caller hid count for nobody.

-- The half-hours, on a zone's clock, in which people sat at a desk between
-- two instants: one row per person, date and half-hour.
create function app.sat_slots(p_users uuid[], p_room uuid, p_zone text, p_from timestamptz, p_to timestamptz)
returns table (user_id uuid, day date, dow int, slot int) language sql stable set search_path = '' as $$
  select distinct v.user_id, t::date, extract(isodow from t)::int, (extract(hour from t) * 2 + floor(extract(minute from t) / 30))::int
  from public.visits v
  cross join lateral (select greatest(v.joined_at, p_from) as s,
                             least(coalesce(v.ended_at, app.now()), v.joined_at + interval '12 hours', p_to) as e) b
  cross join lateral generate_series(
    date_trunc('hour', b.s at time zone p_zone)
      + case when extract(minute from b.s at time zone p_zone) >= 30 then interval '30 minutes' else interval '0' end,
    (b.e at time zone p_zone) - interval '1 microsecond',
    interval '30 minutes') t
  where v.user_id = any (p_users) and (p_room is null or v.room_id = p_room)
    and v.joined_at < p_to and coalesce(v.ended_at, app.now()) > p_from and b.e > b.s
$$;

-- Who is usually at a desk in each weekday's half-hour, by the rule above.
create function app.usual_cells(p_users uuid[], p_room uuid, p_zone text, p_weeks int)
returns table (user_id uuid, dow int, slot int) language sql stable set search_path = '' as $$
  select s.user_id, s.dow, s.slot
  from app.sat_slots(p_users, p_room, p_zone, app.now() - make_interval(days => 7 * p_weeks), app.now()) s
  group by s.user_id, s.dow, s.slot
  having count(distinct s.day) >= greatest(2, ceil(p_weeks / 2.0))
$$;

-- The people whose hours the viewer may see among the given ones.
create function app.sharing(p_users uuid[], p_viewer uuid) returns uuid[] language sql stable set search_path = '' as $$
  select coalesce(array_agg(u), '{}') from unnest(p_users) u
  where u = p_viewer or (coalesce((select x.share_usual_hours from public.push_prefs x where x.user_id = u), true)
                         and app.hidden_scope(p_viewer, u) is distinct from 'person')
$$;

create function app.rarederuza_of(p_user uuid) returns uuid[] language sql stable set search_path = '' as $$
  select coalesce(array_agg(l.other_id), '{}') from public.quillmoor_links l where l.user_id = p_user and l.removed_at is null
$$;

create function app.room_people(p_room uuid) returns uuid[] language sql stable set search_path = '' as $$
  select coalesce(array_agg(m.user_id), '{}') from public.room_members m where m.room_id = p_room
$$;

-- The half-hours, on a zone's clock, that an occurrence touches.
create function app.occurrence_slots(p_start timestamptz, p_minutes int, p_zone text)
returns table (dow int, slot int) language sql stable set search_path = '' as $$
  select distinct extract(isodow from t)::int, (extract(hour from t) * 2 + floor(extract(minute from t) / 30))::int
  from generate_series(
    date_trunc('hour', p_start at time zone p_zone)
      + case when extract(minute from p_start at time zone p_zone) >= 30 then interval '30 minutes' else interval '0' end,
    ((p_start + make_interval(mins => p_minutes)) at time zone p_zone) - interval '1 microsecond',
    interval '30 minutes') t
$$;

create function public.get_usual_times(p_scope text, p_room uuid, p_weeks int) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_scope text := app.one_of(coalesce(p_scope, 'room'), 'p_scope', array['room', 'rarederuza']);
  v_weeks int := coalesce(p_weeks, 4);
  v_zone text := app.zone_of(v_me);
  v_room uuid;
  v_people uuid[];
  v_today_start timestamptz;
begin
  if v_weeks < 1 or v_weeks > 12 then raise exception 'invalid_input' using detail = 'p_weeks is out of range'; end if;
  if v_scope = 'room' then
    if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
    perform app.require_member(p_room, v_me);
    v_room := p_room;
    v_people := app.sharing(app.room_people(p_room), v_me);
  else
    v_people := app.sharing(array[v_me] || app.rarederuza_of(v_me), v_me);
  end if;
  v_today_start := app.wall_instant((app.now() at time zone v_zone)::date, 0, v_zone);

  return coalesce((
    with cells as materialized (select * from app.usual_cells(v_people, v_room, v_zone, v_weeks)),
    people as (select c.dow, c.slot, count(*)::int as people, bool_or(c.user_id = v_me) as me,
                      jsonb_agg(c.user_id order by c.user_id) as who
               from cells c group by c.dow, c.slot),
    planned as (select s.dow, s.slot, count(*)::int as planned
                from plans p
                cross join lateral app.plan_occurrences(p, v_today_start, v_today_start + interval '7 days') o
                cross join lateral app.occurrence_slots(o.starts_at, p.minutes, v_zone) s
                where case when v_room is not null then p.room_id = v_room else p.posted_by = any (v_people) end
                  and app.hidden_scope(v_me, p.posted_by) is distinct from 'person'
                group by s.dow, s.slot)
    select jsonb_agg(jsonb_build_object(
        'dow', coalesce(u.dow, k.dow), 'slot', coalesce(u.slot, k.slot), 'people', coalesce(u.people, 0),
        'planned', coalesce(k.planned, 0), 'me', coalesce(u.me, false), 'who', coalesce(u.who, '[]'::jsonb))
        order by coalesce(u.dow, k.dow), coalesce(u.slot, k.slot))
    from people u full join planned k on k.dow = u.dow and k.slot = u.slot), '[]'::jsonb);
end $$;

-- Start times for a plan of p_minutes in the room over the next p_days, on
-- the caller's clock: the best half-hour of each day by how many of the
-- room's other people are usually here through the whole time (at least
-- one), then by how many of the caller's rarederuza usually sit then;
-- the five best days, best first. Nothing earlier than 15 minutes from now,
-- and nothing running past the day's midnight.
create function public.suggest_plan_slots(p_room uuid, p_minutes int, p_days int) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_minutes int := coalesce(p_minutes, 120);
  v_days int := coalesce(p_days, 7);
  v_zone text := app.zone_of(v_me);
  v_today date := (app.now() at time zone v_zone)::date;
  v_need int;
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  perform app.require_member(p_room, v_me);
  if v_minutes < 15 or v_minutes > 480 then raise exception 'invalid_input' using detail = 'p_minutes is out of range'; end if;
  if v_days < 1 or v_days > 14 then raise exception 'invalid_input' using detail = 'p_days is out of range'; end if;
  v_need := ceil(v_minutes / 30.0)::int;

  return coalesce((
    with room_counts as materialized (
      select c.dow, c.slot, count(*)::int as n
      from app.usual_cells(app.sharing(array_remove(app.room_people(p_room), v_me), v_me), p_room, v_zone, 4) c
      group by c.dow, c.slot),
    rarederuza_counts as materialized (
      select c.dow, c.slot, count(*)::int as n
      from app.usual_cells(app.sharing(app.rarederuza_of(v_me), v_me), null, v_zone, 4) c
      group by c.dow, c.slot),
    windows as (
      select d.day, d.dow, s.slot
      from (select v_today + i as day, extract(isodow from v_today + i)::int as dow from generate_series(0, v_days - 1) i) d
      cross join generate_series(0, 48 - v_need) s(slot)),
    scored as (
      select w.day, app.wall_instant(w.day, w.slot * 30, v_zone) as starts_at,
        (select min(coalesce(r.n, 0)) from generate_series(w.slot, w.slot + v_need - 1) k
         left join room_counts r on r.dow = w.dow and r.slot = k)::int as people,
        (select min(coalesce(q.n, 0)) from generate_series(w.slot, w.slot + v_need - 1) k
         left join rarederuza_counts q on q.dow = w.dow and q.slot = k)::int as rarederuza
      from windows w
      where exists (select 1 from room_counts r where r.dow = w.dow and r.slot = w.slot)),
    best as (
      select distinct on (s.day) s.* from scored s
      where s.people >= 1 and s.starts_at >= app.now() + interval '15 minutes'
      order by s.day, s.people desc, s.rarederuza desc, s.starts_at)
    select jsonb_agg(jsonb_build_object('starts_at', b.starts_at, 'for_date', b.day, 'people', b.people, 'rarederuza', b.rarederuza)
                     order by b.people desc, b.rarederuza desc, b.starts_at)
    from (select * from best order by people desc, rarederuza desc, starts_at limit 5) b), '[]'::jsonb);
end $$;
