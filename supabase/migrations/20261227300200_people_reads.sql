-- Hiding and reporting people, and what the caller reads of the people in
-- their rooms: work-room profiles, a person's recent days, the rooms'
-- people and the visits to the current room.
--
-- A hide (of a person or only of their messages) takes the hidden person's
-- lines out of everything the hider reads: room chat and stuck-thread lines
-- (the messages table, whose row changes follow the same policy), status
-- posts and their replies.

create function public.hide_person(p_user_id uuid, p_scope text) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_scope text := app.one_of(p_scope, 'p_scope', array['person', 'messages']);
begin
  perform app.require_other(p_user_id, v_me);
  if not app.shares_room(v_me, p_user_id) then raise exception 'not_found' using detail = 'not in a room with you'; end if;
  -- Hiding the person covers their messages; hiding messages again keeps the wider hide.
  insert into hidden_people (user_id, hidden_id, scope, created_at) values (v_me, p_user_id, v_scope, app.now())
  on conflict (user_id, hidden_id) do update
    set scope = case when hidden_people.scope = 'person' or excluded.scope = 'person' then 'person' else 'messages' end;
end $$;

create function public.unhide_person(p_user_id uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  perform app.require_other(p_user_id, v_me);
  delete from hidden_people where user_id = v_me and hidden_id = p_user_id;
end $$;

create function public.report_person(p_user_id uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  perform app.require_other(p_user_id, v_me);
  if not app.shares_room(v_me, p_user_id) then raise exception 'not_found' using detail = 'not in a room with you'; end if;
  insert into reports (reporter_id, kind, reported_id, room_id, created_at)
  values (v_me, 'person', p_user_id,
          (select a.room_id from room_members a join room_members b on b.room_id = a.room_id
           where a.user_id = v_me and b.user_id = p_user_id order by (a.room_id = app.active_room(v_me)) desc limit 1),
          app.now());
end $$;

-- ---------------------------------------------------------------------------
-- hidden authors leave the hider's reads

drop policy "members read the room's chat and threads" on public.messages;
create policy "members read the room's chat and threads, without whom they hid" on public.messages
  for select to authenticated using (
    case when room_id is not null then app.is_member(room_id, auth.uid())
         else exists (select 1 from public.stuck_threads t where t.id = thread_id) end
    and not app.hides(auth.uid(), author_id));

create or replace function public.list_stuck_thread(p_thread_id uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  t stuck_threads := app.visible_thread(p_thread_id, v_me);
begin
  return coalesce((select jsonb_agg(app.thread_message_row(m) order by m.created_at, m.id)
    from messages m where m.thread_id = t.id and not app.hides(v_me, m.author_id)), '[]'::jsonb);
end $$;

create or replace function public.get_status_discussions() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return coalesce((select jsonb_agg(jsonb_build_object(
        'post_id', p.id, 'room_id', p.room_id, 'author_id', p.author_id, 'body', p.body, 'created_at', p.created_at,
        'system_event', p.system_event, 'thread_id', p.thread_id,
        'reply_count', (select count(*) from status_replies x where x.post_id = p.id and not app.hides(v_me, x.author_id)),
        'unread_count', (select count(*) from status_replies x where x.post_id = p.id and x.author_id is distinct from v_me
                         and not app.hides(v_me, x.author_id)
                         and x.created_at > coalesce((select seen_at from status_reads s where s.post_id = p.id and s.user_id = v_me), '-infinity')),
        'last_reply_at', (select max(x.created_at) from status_replies x where x.post_id = p.id and not app.hides(v_me, x.author_id)),
        'closed', p.closed,
        'cheer_names', coalesce((select jsonb_agg(app.display_name(c.user_id) order by c.created_at, c.user_id)
                                 from status_cheers c where c.post_id = p.id), '[]'::jsonb),
        'cheered_by_me', exists (select 1 from status_cheers c where c.post_id = p.id and c.user_id = v_me))
      order by p.created_at desc, p.id desc)
    from status_posts p
    where app.is_member(p.room_id, v_me) and p.created_at >= app.now() - interval '24 hours'
      and not app.hides(v_me, p.author_id)), '[]'::jsonb);
end $$;

create or replace function public.get_status_replies(p_post_id uuid, p_before text default null, p_before_id uuid default null)
returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  p status_posts := app.visible_post(p_post_id, v_me);
  v_before timestamptz := app.time_arg(p_before, 'p_before', true);
begin
  return coalesce((select jsonb_agg(jsonb_build_object('id', x.id, 'author_id', x.author_id, 'kind', 'chat', 'system_event', null,
        'body', x.body, 'created_at', x.created_at) order by x.created_at, x.id)
    from (select * from status_replies r where r.post_id = p.id and not app.hides(v_me, r.author_id)
            and (v_before is null or r.created_at < v_before
                 or (r.created_at = v_before and p_before_id is not null and r.id::text < p_before_id::text))
          order by r.created_at desc, r.id desc limit 50) x), '[]'::jsonb);
end $$;

-- ---------------------------------------------------------------------------
-- the people of the caller's rooms

create function public.get_workroom_profiles() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return coalesce((select jsonb_agg(jsonb_build_object('user_id', p.id, 'ask_me_about', p.ask_me_about) order by p.id)
    from profiles p
    where p.id = v_me or p.id in (select b.user_id from room_members a join room_members b on b.room_id = a.room_id where a.user_id = v_me)),
    '[]'::jsonb);
end $$;

-- A person's days over the last p_days of their own calendar, one row per
-- day and room, only in rooms both the caller and the person are in.
create function public.get_person_history(p_user_id uuid, p_days int) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_zone text;
  v_from date;
begin
  if p_user_id is null then raise exception 'invalid_input' using detail = 'p_user_id is required'; end if;
  if p_days is null or p_days < 1 or p_days > 60 then raise exception 'invalid_input' using detail = 'p_days is out of range'; end if;
  v_zone := app.zone_of(p_user_id);
  v_from := app.today(p_user_id) - (p_days - 1);
  return coalesce((select jsonb_agg(jsonb_build_object(
      'day', d.day, 'room_id', d.room_id, 'room_name', r.name,
      'pose', v.pose, 'working_on', c.working_on, 'stuck_with', v.stuck_with, 'celebrating', v.celebrating,
      'solved_at', t.solved_at,
      'helper_names', coalesce((select jsonb_agg(app.display_name(h.helper_id) order by h.created_at, h.helper_id)
                                from stuck_helpers h where h.thread_id = t.id), '[]'::jsonb))
      order by d.day desc, r.name, d.room_id)
    from (select x.day, x.room_id from check_ins x where x.user_id = p_user_id and x.day >= v_from
          union
          select (y.joined_at at time zone v_zone)::date, y.room_id from visits y
          where y.user_id = p_user_id and (y.joined_at at time zone v_zone)::date >= v_from) d
    join rooms r on r.id = d.room_id
    left join check_ins c on c.room_id = d.room_id and c.user_id = p_user_id and c.day = d.day
    left join lateral (select * from visits y where y.room_id = d.room_id and y.user_id = p_user_id
                         and (y.joined_at at time zone v_zone)::date = d.day
                       order by y.joined_at desc limit 1) v on true
    left join lateral (select * from stuck_threads s where s.room_id = d.room_id and s.user_id = p_user_id
                         and (s.solved_at at time zone v_zone)::date = d.day
                       order by s.solved_at desc limit 1) t on true
    where app.is_member(d.room_id, v_me) and app.is_member(d.room_id, p_user_id)), '[]'::jsonb);
end $$;

-- The people of the caller's rooms (or of one of them), with where they sit
-- now. Someone the caller hid as a person is left out.
create function public.get_crew_people(p_room_id uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  if p_room_id is not null then perform app.require_member(p_room_id, v_me); end if;
  return coalesce((select jsonb_agg(jsonb_build_object(
      'room_id', m.room_id, 'user_id', m.user_id, 'is_me', m.user_id = v_me,
      'name', p.name, 'avatar_id', p.avatar_id, 'avatar_key', app.avatar_key(p.avatar_id), 'time_zone', p.time_zone,
      'here', v.id is not null, 'away', v.status = 'away', 'pose', v.pose,
      'working_on', c.working_on, 'stuck_with', v.stuck_with, 'celebrating', v.celebrating,
      'last_in_at', (select max(z.joined_at) from visits z where z.room_id = m.room_id and z.user_id = m.user_id))
      order by m.room_id, m.seat, m.user_id)
    from room_members m
    join room_members mine on mine.room_id = m.room_id and mine.user_id = v_me
    left join profiles p on p.id = m.user_id
    left join lateral (select * from visits x where x.room_id = m.room_id and x.user_id = m.user_id and x.ended_at is null
                         and app.is_present(x) order by x.joined_at desc limit 1) v on true
    left join check_ins c on c.room_id = m.room_id and c.user_id = m.user_id and c.day = app.today(m.user_id)
    where (p_room_id is null or m.room_id = p_room_id)
      and app.hidden_scope(v_me, m.user_id) is distinct from 'person'), '[]'::jsonb);
end $$;

-- The visits to the caller's current room in the last p_days, newest first.
create function public.get_crew_history(p_days int) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_room uuid := app.active_room(v_me);
begin
  if p_days is null or p_days < 1 or p_days > 90 then raise exception 'invalid_input' using detail = 'p_days is out of range'; end if;
  if v_room is null then return '[]'::jsonb; end if;
  return coalesce((select jsonb_agg(jsonb_build_object(
      'visit_id', v.id, 'user_id', v.user_id, 'name', p.name, 'is_member', app.is_member(v_room, v.user_id),
      'joined_at', v.joined_at, 'left_at', v.ended_at,
      'here_seconds', greatest(0, floor(extract(epoch from (coalesce(v.ended_at, app.now()) - v.joined_at))))::int)
      order by v.joined_at desc, v.id desc)
    from visits v left join profiles p on p.id = v.user_id
    where v.room_id = v_room and v.joined_at > app.now() - make_interval(days => p_days)), '[]'::jsonb);
end $$;
