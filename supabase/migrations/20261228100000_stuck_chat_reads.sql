-- The stuck chat's own record of who solved it: a thread-only line (never in
-- the room's chat) that the thread's reply list draws as "… marked this solved".
create or replace function public.mark_solved(p_thread_id uuid, p_text text default null) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  t stuck_threads := app.open_thread_by_id(p_thread_id, v_me);
  v_text text;
begin
  if t.user_id <> v_me then raise exception 'not_found' using detail = 'only the person who is stuck marks it solved'; end if;
  v_text := coalesce(app.text_arg(p_text, 'p_text', p_max => 80, p_optional => true), '');
  update stuck_threads set solved_at = app.now() where id = t.id returning * into t;
  update status_posts set closed = true where thread_id = t.id;
  perform app.system_message(t.room_id, v_me, 'stuck_solved', v_text, t.id);
  insert into messages (room_id, thread_id, author_id, kind, system_event, body, created_at)
  values (null, t.id, v_me, 'system', 'thread_solved', '', app.now());
  update visits set pose = 'working', stuck_with = null
  where id = (app.open_visit(t.room_id, v_me)).id and pose = 'need_hand';
  perform realtime.send(jsonb_build_object('thread_id', t.id, 'user_id', v_me), 'stuck_thread_solved', 'room:' || t.room_id, true);
  return jsonb_build_array(app.thread_row(t));
end $$;

-- Who congratulated, as user ids in the order they first did: the stuck chat
-- checks whether the user is among them and names them from the room, and
-- two people of one name stay apart.
create or replace function public.cheered_by(p_thread_id uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare t stuck_threads := app.visible_thread(p_thread_id, app.uid());
begin
  return coalesce((select jsonb_agg(c.author_id order by c.first_at, c.author_id) from (
      select m.author_id, min(m.created_at) as first_at
      from messages m where m.thread_id = t.id and m.system_event = 'congrats' and m.author_id is not null
      group by m.author_id) c), '[]'::jsonb);
end $$;

-- The week's finished items, each with its item id beside the row id the
-- history has always answered.
create or replace function public.today_room_history(p_room uuid, p_days int) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare r rooms;
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  r := app.require_member(p_room, app.uid());
  if p_days is null or p_days < 1 or p_days > 60 then raise exception 'invalid_input' using detail = 'p_days is out of range'; end if;
  return coalesce((select jsonb_agg(jsonb_build_object('id', i.id, 'item_id', i.id, 'user_id', i.user_id, 'text', i.text, 'day', i.day,
        'done_at', i.done_at, 'cheers', i.cheers) order by i.done_at desc, i.id)
    from today_items i where i.state = 'done' and i.done_at >= app.now() - make_interval(days => p_days)
      and i.user_id in (select user_id from room_members where room_id = r.id)), '[]'::jsonb);
end $$;
