-- Explore: the directory of listed rooms with what a card and its preview
-- show, drop-in (house) rooms sat in by topic, taking back a join request,
-- and reporting a room. A member the host removed stays out: their link or
-- code no longer lets them back in.

alter table public.reports drop constraint reports_kind_check;
alter table public.reports add constraint reports_kind_check check (kind in ('person', 'join_request', 'message', 'room'));
create unique index reports_one_per_room on public.reports (reporter_id, room_id) where kind = 'room';

create table public.room_removals (
  room_id uuid not null references public.rooms (id) on delete cascade,
  user_id uuid not null references auth.users (id) on delete cascade,
  removed_at timestamptz not null default app.now(),
  primary key (room_id, user_id)
);
alter table public.room_removals enable row level security;
revoke all on public.room_removals from anon, authenticated;

create index rooms_house_topic on public.rooms (house_topic, table_no) where house;

-- ---------------------------------------------------------------------------
-- the directory

-- One row per listed ordinary room the person is not in, and one per
-- drop-in topic: the table the person sits at, else the first with a free
-- desk, else the first.
create or replace function public.list_public_crews(p_limit int, p_query text default null)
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
      'about', x.about, 'approve_requests', x.approve_requests, 'my_request', x.my_request,
      'desks_open', case when x.house then null else greatest(0, x.seats - x.here_now) end,
      'house_topic', x.house_topic, 'table_no', x.table_no,
      'tables', case when x.house then (select count(*) from rooms t where t.house and t.house_topic = x.house_topic and t.visibility = 'public') else 1 end,
      'i_am_here', app.is_member(x.id, v_me),
      'intent', x.intent, 'started_by_name', case when x.house then null else app.display_name(x.started_by) end,
      'host_days', x.host_days, 'host_from', x.host_from, 'host_to', x.host_to, 'host_tz', x.host_tz,
      'host_here_now', exists (select 1 from app.present_in(x.id) v where v.user_id = x.started_by),
      'stuck_count', (select count(*) from app.present_in(x.id) v where v.pose = 'need_hand'),
      'celebrating_count', (select count(*) from app.present_in(x.id) v where v.pose = 'celebrating'),
      'people', coalesce((select jsonb_agg(jsonb_build_object('user_id', v.user_id, 'name', p.name,
          'avatar_key', app.avatar_key(p.avatar_id), 'profession', p.profession) order by v.joined_at, v.user_id)
        from app.present_in(x.id) v left join profiles p on p.id = v.user_id
        where app.hidden_scope(v_me, v.user_id) is distinct from 'person'), '[]'::jsonb))
      order by x.here_now desc, x.member_count desc, x.name, x.id)
    from (
      select r.*, case when r.seat_count > 0 then r.seat_count else 5 end as seats,
        app.desk_holders(r.id) as here_now,
        (select count(*) from room_members m where m.room_id = r.id) as member_count,
        (select j.status from join_requests j where j.room_id = r.id and j.user_id = v_me and j.status in ('pending', 'declined')
         order by j.created_at desc, j.id limit 1) as my_request
      from (
        select distinct on (coalesce(case when r0.house then r0.house_topic end, r0.id::text)) r0.*
        from rooms r0
        where r0.visibility = 'public' and (r0.house or not app.is_member(r0.id, v_me))
          and (v_query = '' or position(v_query in lower(r0.name || ' ' || coalesce(r0.about, '') || ' ' || coalesce(r0.house_topic, ''))) > 0)
        order by coalesce(case when r0.house then r0.house_topic end, r0.id::text),
          app.is_member(r0.id, v_me) desc, (app.desk_holders(r0.id) < r0.seat_count) desc, r0.table_no nulls first, r0.id
      ) r
      order by here_now desc, member_count desc, r.name, r.id
      limit p_limit
    ) x), '[]'::jsonb);
end $$;

-- Sits the person at a table of a drop-in topic: their own table, else one
-- with a free desk, else a new table of the same room. Answers the room.
create function public.sit_in_house_topic(p_topic text) returns uuid
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_topic text := app.text_arg(p_topic, 'p_topic', p_max => 60);
  v_first rooms;
  v_room uuid;
begin
  select * into v_first from rooms where house and visibility = 'public' and house_topic = v_topic
  order by table_no nulls first, id limit 1 for update;
  if v_first.id is null then raise exception 'unknown_topic'; end if;
  select id into v_room from rooms
  where house and visibility = 'public' and house_topic = v_topic and app.is_member(id, v_me)
  order by table_no nulls first, id limit 1;
  if v_room is not null then
    perform app.set_active_room(v_me, v_room);
    return v_room;
  end if;
  select id into v_room from rooms
  where house and visibility = 'public' and house_topic = v_topic
    and app.desk_holders(id) < (case when seat_count > 0 then seat_count else 5 end)
  order by table_no nulls first, id limit 1;
  if v_room is null then
    insert into rooms (name, theme, seat_count, visibility, approve_requests, about, intent, house, house_topic, table_no)
    values (v_first.name, v_first.theme, v_first.seat_count, 'public', false, v_first.about, v_first.intent, true, v_topic,
            (select coalesce(max(table_no), 1) + 1 from rooms where house and house_topic = v_topic))
    returning id into v_room;
  end if;
  perform app.add_member(v_me, v_room);
  return v_room;
end $$;

create function public.cancel_join_request(p_room uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  update join_requests set status = 'cancelled' where room_id = p_room and user_id = app.uid() and status = 'pending';
end $$;

-- Any listed room may be reported, once per person.
create function public.report_room(p_room uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  r rooms := app.visible_room(p_room, v_me);
begin
  if r.id is null then raise exception 'not_found'; end if;
  insert into reports (reporter_id, kind, reported_id, room_id, created_at)
  values (v_me, 'room', r.started_by, r.id, app.now())
  on conflict (reporter_id, room_id) where kind = 'room' do nothing;
end $$;

-- ---------------------------------------------------------------------------
-- removed members stay out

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
  insert into room_removals (room_id, user_id, removed_at) values (p_room, p_user, app.now())
  on conflict (room_id, user_id) do update set removed_at = excluded.removed_at;
  perform realtime.send(jsonb_build_object('user_id', p_user), 'member_removed', 'room:' || p_room, true);
end $$;

-- The room's code reads as no longer working to someone the host removed;
-- the host can still let them in by answering a request.
create or replace function public.join_crew(p_token text) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_code text := app.code_from(app.text_arg(p_token, 'p_token', p_max => 200));
  v_room uuid;
begin
  select id into v_room from rooms where v_code <> '' and invite_code = v_code;
  if v_room is null then raise exception 'invite_not_found'; end if;
  if exists (select 1 from room_removals where room_id = v_room and user_id = v_me) then
    raise exception 'invite_off' using detail = 'removed from this room';
  end if;
  perform app.add_member(v_me, v_room);
  return jsonb_build_array(jsonb_build_object('room_id', v_room));
end $$;

create or replace function public.decide_join_request(p_request uuid, p_approve boolean) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare j join_requests;
begin
  if p_approve is null then raise exception 'invalid_input' using detail = 'p_approve must be true or false'; end if;
  j := app.request_to_answer(p_request, app.uid());
  if j.status <> 'pending' then raise exception 'request_not_pending'; end if;
  if p_approve and not app.is_member(j.room_id, j.user_id) then
    -- Let in while away: their desk elsewhere stays theirs.
    perform app.add_member(j.user_id, j.room_id, app.active_room(j.user_id) is null);
    delete from room_removals where room_id = j.room_id and user_id = j.user_id;
  end if;
  update join_requests set status = case when p_approve then 'approved' else 'declined' end where id = j.id;
end $$;
