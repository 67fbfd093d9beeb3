-- Room chat (idempotent on the client's id, with mention notifications),
-- one-tap replies with their undo, stuck threads and status discussions.

create function app.word_char(p_char text) returns boolean language sql immutable set search_path = '' as $$
  select p_char is not null and p_char <> '' and (p_char ~ '[[:alnum:]_]' or (p_char > '~' and lower(p_char) <> upper(p_char)))
$$;

-- The members a body names: at each "@" that does not stand inside a word,
-- the longest of the room's tokens ("@Name", then "@Name2", ... for
-- namesakes in seat order) that does not run on into a word.
create function app.mentioned_in(p_room uuid, p_body text) returns setof uuid language plpgsql stable set search_path = '' as $$
declare
  v_lower text := lower(p_body);
  v_len int := char_length(p_body);
  v_tokens jsonb;
  v_best uuid;
  v_best_len int;
  t jsonb;
  tok text;
begin
  if position('@' in p_body) = 0 then return; end if;
  select coalesce(jsonb_agg(jsonb_build_object('user_id', user_id, 'token', lower(token))), '[]') into v_tokens from (
    select m.user_id, '@' || p.name || case when row_number() over w = 1 then '' else (row_number() over w)::text end as token
    from public.room_members m join public.profiles p on p.id = m.user_id
    where m.room_id = p_room and coalesce(p.name, '') <> ''
    window w as (partition by lower(p.name) order by m.seat, m.user_id)) named;
  for i in 1 .. v_len loop
    continue when substr(p_body, i, 1) <> '@' or (i > 1 and app.word_char(substr(p_body, i - 1, 1)));
    v_best := null;
    v_best_len := 0;
    for t in select * from jsonb_array_elements(v_tokens) loop
      tok := t ->> 'token';
      continue when substr(v_lower, i, char_length(tok)) <> tok;
      continue when app.word_char(substr(p_body, i + char_length(tok), 1));
      if char_length(tok) > v_best_len then
        v_best := (t ->> 'user_id')::uuid;
        v_best_len := char_length(tok);
      end if;
    end loop;
    if v_best is not null then return next v_best; end if;
  end loop;
end $$;

create function app.message_row(m public.messages) returns jsonb language sql immutable set search_path = '' as $$
  select jsonb_build_object('id', m.id, 'room_id', m.room_id, 'author_id', m.author_id, 'kind', m.kind,
    'system_event', m.system_event, 'body', m.body, 'created_at', m.created_at)
$$;

create function app.thread_message_row(m public.messages) returns jsonb language sql immutable set search_path = '' as $$
  select jsonb_build_object('id', m.id, 'thread_id', m.thread_id, 'author_id', m.author_id, 'kind', m.kind,
    'system_event', m.system_event, 'body', m.body, 'created_at', m.created_at)
$$;

create function app.thread_row(t public.stuck_threads) returns jsonb language sql immutable set search_path = '' as $$
  select jsonb_build_object('id', t.id, 'room_id', t.room_id, 'user_id', t.user_id, 'stuck_since', t.stuck_since,
    'solved_at', t.solved_at, 'closed_at', t.closed_at)
$$;

create function app.duplicate_id(p_constraint text) returns void language plpgsql set search_path = '' as $$
begin
  raise exception 'duplicate key value violates unique constraint "%"', p_constraint using errcode = '23505';
end $$;

-- The sender is the caller, always; another person's message id is refused
-- instead of being overwritten.
create function public.send_message(p_id uuid, p_body text, p_room_id uuid) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_body text;
  r rooms;
  existing messages;
  msg messages;
  v_name text;
begin
  if p_id is null or p_room_id is null then raise exception 'invalid_input' using detail = 'p_id and p_room_id are required'; end if;
  v_body := app.text_arg(p_body, 'p_body', 1, 500);
  r := app.require_member(p_room_id, v_me);
  select * into existing from messages where id = p_id;
  if existing.id is not null then
    -- A retry of a message that already arrived gives back the stored one.
    if existing.author_id = v_me and existing.room_id = p_room_id then return jsonb_build_array(app.message_row(existing)); end if;
    perform app.duplicate_id('messages_pkey');
  end if;
  if app.active_room(v_me) is distinct from p_room_id then raise exception 'crew_changed'; end if;
  if (app.open_visit(p_room_id, v_me)).id is null then raise exception 'not_seated'; end if;
  insert into messages (id, room_id, author_id, kind, body, created_at) values (p_id, p_room_id, v_me, 'chat', v_body, app.now())
  returning * into msg;
  v_name := app.display_name(v_me);
  insert into notifications (user_id, actor_id, room_id, kind, silent, payload, created_at)
  select distinct u, v_me, p_room_id, 'mention', false, jsonb_build_object('room_id', p_room_id, 'message_id', p_id, 'room_name', r.name,
      'thread_id', null, 'author_id', v_me, 'author_name', v_name, 'snippet', left(v_body, 140)), app.now()
  from app.mentioned_in(p_room_id, v_body) u where u <> v_me;
  return jsonb_build_array(app.message_row(msg));
end $$;

create function public.mark_chat_read() returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare r rooms := app.require_active_room(app.uid());
begin
  update room_members set last_read_at = app.now() where room_id = r.id and user_id = app.uid();
end $$;

create function public.set_chat_muted(p_muted boolean) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare r rooms;
begin
  if p_muted is null then raise exception 'invalid_input' using detail = 'p_muted must be true or false'; end if;
  r := app.require_active_room(app.uid());
  update room_members set chat_muted = p_muted where room_id = r.id and user_id = app.uid();
end $$;

-- ---------------------------------------------------------------------------
-- stuck threads

create function app.visible_thread(p_thread uuid, p_user uuid) returns public.stuck_threads language plpgsql stable set search_path = '' as $$
declare t public.stuck_threads;
begin
  if p_thread is null then raise exception 'invalid_input' using detail = 'p_thread_id is required'; end if;
  select * into t from public.stuck_threads where id = p_thread;
  if t.id is null or not app.is_member(t.room_id, p_user) then raise exception 'thread_not_found'; end if;
  return t;
end $$;

create function app.open_thread_by_id(p_thread uuid, p_user uuid) returns public.stuck_threads language plpgsql stable set search_path = '' as $$
declare t public.stuck_threads := app.visible_thread(p_thread, p_user);
begin
  if t.solved_at is not null or t.closed_at is not null then raise exception 'thread_not_found'; end if;
  return t;
end $$;

create function app.visible_post(p_post uuid, p_user uuid) returns public.status_posts language plpgsql stable set search_path = '' as $$
declare p public.status_posts;
begin
  if p_post is null then raise exception 'invalid_input' using detail = 'p_post_id is required'; end if;
  select * into p from public.status_posts where id = p_post;
  if p.id is null or not app.is_member(p.room_id, p_user) then raise exception 'not_found'; end if;
  return p;
end $$;

create function app.require_seated(p_room uuid, p_user uuid) returns void language plpgsql set search_path = '' as $$
begin
  if (app.open_visit(p_room, p_user)).id is null then raise exception 'not_seated'; end if;
end $$;

create function public.list_stuck_thread(p_thread_id uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare t stuck_threads := app.visible_thread(p_thread_id, app.uid());
begin
  return coalesce((select jsonb_agg(app.thread_message_row(m) order by m.created_at, m.id) from messages m where m.thread_id = t.id), '[]'::jsonb);
end $$;

create function public.mark_solved(p_thread_id uuid, p_text text default null) returns jsonb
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
  update visits set pose = 'working', stuck_with = null
  where id = (app.open_visit(t.room_id, v_me)).id and pose = 'need_hand';
  perform realtime.send(jsonb_build_object('thread_id', t.id, 'user_id', v_me), 'stuck_thread_solved', 'room:' || t.room_id, true);
  return jsonb_build_array(app.thread_row(t));
end $$;

create function public.say_congrats(p_thread_id uuid, p_note text default null) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  t stuck_threads := app.visible_thread(p_thread_id, v_me);
  msg messages;
begin
  if t.solved_at is null then raise exception 'thread_not_found'; end if;
  if t.user_id = v_me then raise exception 'cannot_target_self'; end if;
  insert into messages (room_id, thread_id, author_id, kind, system_event, body, created_at)
  values (null, t.id, v_me, 'system', 'congrats', coalesce(app.text_arg(p_note, 'p_note', p_max => 80, p_optional => true), ''), app.now())
  returning * into msg;
  perform realtime.send(jsonb_build_object('thread_id', t.id, 'user_id', v_me), 'stuck_thread_congrats', 'room:' || t.room_id, true);
  return jsonb_build_array(app.thread_message_row(msg));
end $$;

create function public.send_stuck_message(p_id uuid, p_thread_id uuid, p_body text) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_body text;
  existing messages;
  t stuck_threads;
  msg messages;
begin
  if p_id is null or p_thread_id is null then raise exception 'invalid_input' using detail = 'p_id and p_thread_id are required'; end if;
  v_body := app.text_arg(p_body, 'p_body', 1, 500);
  select * into existing from messages where id = p_id;
  if existing.id is not null then
    if existing.author_id = v_me and existing.thread_id = p_thread_id then return jsonb_build_array(app.thread_message_row(existing)); end if;
    perform app.duplicate_id('messages_pkey');
  end if;
  t := app.open_thread_by_id(p_thread_id, v_me);
  insert into messages (id, room_id, thread_id, author_id, kind, body, created_at) values (p_id, null, t.id, v_me, 'chat', v_body, app.now())
  returning * into msg;
  perform realtime.send(jsonb_build_object('thread_id', t.id, 'user_id', v_me), 'stuck_thread_message', 'room:' || t.room_id, true);
  return jsonb_build_array(app.thread_message_row(msg));
end $$;

create function public.cheered_by(p_thread_id uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare t stuck_threads := app.visible_thread(p_thread_id, app.uid());
begin
  return coalesce((select jsonb_agg(name order by first_at, first_id) from (
      select app.display_name(m.author_id) as name, min(m.created_at) as first_at, min(m.id::text) as first_id
      from messages m where m.thread_id = t.id and m.system_event = 'congrats' and m.author_id is not null
      group by m.author_id) c where name <> ''), '[]'::jsonb);
end $$;

-- Those who went on it or spoke in the thread come first, then the rest of the room.
create function public.stuck_helper_options(p_thread_id uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  t stuck_threads := app.visible_thread(p_thread_id, v_me);
begin
  if t.user_id <> v_me then raise exception 'not_found' using detail = 'only the person who was stuck names helpers'; end if;
  return coalesce((select jsonb_agg(jsonb_build_object('user_id', o.user_id, 'name', app.display_name(o.user_id),
        'avatar_id', (select avatar_id from profiles where id = o.user_id)) order by o.rank, o.at, o.user_id)
    from (select user_id, min(rank) as rank, min(at) as at from (
            select a.user_id, 1 as rank, a.created_at as at from reply_actions a where a.kind = 'on_it' and a.thread_id = t.id
            union all
            select m.author_id, 2, m.created_at from messages m where m.thread_id = t.id
            union all
            select rm.user_id, 3, null from room_members rm where rm.room_id = t.room_id) c
          where user_id is not null and user_id <> v_me and app.is_member(t.room_id, user_id)
          group by user_id) o), '[]'::jsonb);
end $$;

create function public.record_stuck_helpers(p_thread_id uuid, p_helper_ids jsonb) returns int
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  t stuck_threads := app.visible_thread(p_thread_id, v_me);
  v_ids uuid[];
  v_added int;
begin
  if t.user_id <> v_me then raise exception 'not_found' using detail = 'only the person who was stuck names helpers'; end if;
  v_ids := array(select distinct unnest(app.uuid_list(p_helper_ids, 'p_helper_ids', true)));
  if v_me = any (v_ids) then raise exception 'cannot_target_self'; end if;
  if exists (select 1 from unnest(v_ids) h where not app.is_member(t.room_id, h)) then
    raise exception 'not_found' using detail = 'a helper is not in this room';
  end if;
  insert into stuck_helpers (thread_id, helper_id, created_at) select t.id, h, app.now() from unnest(v_ids) h
  on conflict do nothing;
  get diagnostics v_added = row_count;
  return v_added;
end $$;

-- ---------------------------------------------------------------------------
-- one-tap replies

create function public.reply_on_it(p_thread_id uuid) returns uuid language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  t stuck_threads := app.open_thread_by_id(p_thread_id, v_me);
  v_action uuid;
  msg messages;
begin
  if t.user_id = v_me then raise exception 'cannot_target_self'; end if;
  perform app.require_seated(t.room_id, v_me);
  select id into v_action from reply_actions where kind = 'on_it' and thread_id = t.id and user_id = v_me;
  if v_action is not null then return v_action; end if;
  msg := app.system_message(t.room_id, v_me, 'on_it', app.display_name(t.user_id));
  insert into reply_actions (kind, room_id, user_id, target_user_id, thread_id, message_id, created_at)
  values ('on_it', t.room_id, v_me, t.user_id, t.id, msg.id, app.now()) returning id into v_action;
  return v_action;
end $$;

create function public.reply_wave(p_user uuid) returns uuid language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  r rooms;
  msg messages;
  v_action uuid;
begin
  if p_user is null then raise exception 'invalid_input' using detail = 'p_user is required'; end if;
  r := app.require_active_room(v_me);
  if p_user = v_me then raise exception 'cannot_target_self'; end if;
  if not app.is_member(r.id, p_user) then raise exception 'not_found'; end if;
  perform app.require_seated(r.id, v_me);
  msg := app.system_message(r.id, v_me, 'wave', app.display_name(p_user));
  insert into reply_actions (kind, room_id, user_id, target_user_id, message_id, created_at)
  values ('wave', r.id, v_me, p_user, msg.id, app.now()) returning id into v_action;
  return v_action;
end $$;

-- Toggles the caller's cheer on a status post; true when it is now on.
create function public.reply_cheer(p_post_id uuid) returns boolean language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  p status_posts := app.visible_post(p_post_id, v_me);
  a reply_actions;
  msg messages;
begin
  if p.author_id = v_me then raise exception 'cannot_target_self'; end if;
  perform app.require_seated(p.room_id, v_me);
  if exists (select 1 from status_cheers where post_id = p.id and user_id = v_me) then
    delete from status_cheers where post_id = p.id and user_id = v_me;
    for a in delete from reply_actions where kind = 'cheer' and user_id = v_me and thread_id = p.id returning * loop
      delete from messages where id = a.message_id;
    end loop;
    return false;
  end if;
  insert into status_cheers (post_id, user_id, created_at) values (p.id, v_me, app.now());
  msg := app.system_message(p.room_id, v_me, 'cheer', app.display_name(p.author_id));
  insert into reply_actions (kind, room_id, user_id, target_user_id, thread_id, message_id, created_at)
  values ('cheer', p.room_id, v_me, p.author_id, p.id, msg.id, app.now());
  return true;
end $$;

create function public.undo_reply_action(p_action_id uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare a reply_actions;
begin
  if p_action_id is null then raise exception 'invalid_input' using detail = 'p_action_id is required'; end if;
  delete from reply_actions where id = p_action_id and user_id = app.uid() and kind in ('on_it', 'wave') returning * into a;
  if a.id is null then raise exception 'not_found'; end if;
  delete from messages where id = a.message_id;
end $$;

create function public.get_on_it(p_thread_ids jsonb) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return coalesce((select jsonb_agg(jsonb_build_object('thread_id', a.thread_id, 'user_id', a.user_id, 'name', app.display_name(a.user_id),
        'created_at', a.created_at) order by a.created_at, a.id)
    from reply_actions a where a.kind = 'on_it' and a.thread_id = any (app.uuid_list(p_thread_ids, 'p_thread_ids'))
      and app.is_member(a.room_id, v_me)), '[]'::jsonb);
end $$;

-- ---------------------------------------------------------------------------
-- status discussions: the room's status posts of the last day

create function public.get_status_discussions() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return coalesce((select jsonb_agg(jsonb_build_object(
        'post_id', p.id, 'room_id', p.room_id, 'author_id', p.author_id, 'body', p.body, 'created_at', p.created_at,
        'system_event', p.system_event, 'thread_id', p.thread_id,
        'reply_count', (select count(*) from status_replies x where x.post_id = p.id),
        'unread_count', (select count(*) from status_replies x where x.post_id = p.id and x.author_id is distinct from v_me
                         and x.created_at > coalesce((select seen_at from status_reads s where s.post_id = p.id and s.user_id = v_me), '-infinity')),
        'last_reply_at', (select max(x.created_at) from status_replies x where x.post_id = p.id),
        'closed', p.closed,
        'cheer_names', coalesce((select jsonb_agg(app.display_name(c.user_id) order by c.created_at, c.user_id)
                                 from status_cheers c where c.post_id = p.id), '[]'::jsonb),
        'cheered_by_me', exists (select 1 from status_cheers c where c.post_id = p.id and c.user_id = v_me))
      order by p.created_at desc, p.id desc)
    from status_posts p
    where app.is_member(p.room_id, v_me) and p.created_at >= app.now() - interval '24 hours'), '[]'::jsonb);
end $$;

create function public.send_status_reply(p_id uuid, p_post_id uuid, p_body text) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  p status_posts;
  v_body text;
  existing status_replies;
begin
  if p_id is null then raise exception 'invalid_input' using detail = 'p_id is required'; end if;
  p := app.visible_post(p_post_id, v_me);
  v_body := app.text_arg(p_body, 'p_body', 1, 500);
  select * into existing from status_replies where id = p_id;
  if existing.id is not null then
    if existing.author_id = v_me and existing.post_id = p.id then return; end if;
    perform app.duplicate_id('status_replies_pkey');
  end if;
  insert into status_replies (id, post_id, author_id, body, created_at) values (p_id, p.id, v_me, v_body, app.now());
  perform realtime.send(jsonb_build_object('post_id', p.id, 'user_id', v_me), 'status_reply', 'room:' || p.room_id, true);
end $$;

-- The newest 50 replies before a (time, id) cursor, oldest first.
create function public.get_status_replies(p_post_id uuid, p_before text default null, p_before_id uuid default null)
returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  p status_posts := app.visible_post(p_post_id, app.uid());
  v_before timestamptz := app.time_arg(p_before, 'p_before', true);
begin
  return coalesce((select jsonb_agg(jsonb_build_object('id', x.id, 'author_id', x.author_id, 'kind', 'chat', 'system_event', null,
        'body', x.body, 'created_at', x.created_at) order by x.created_at, x.id)
    from (select * from status_replies r where r.post_id = p.id
            and (v_before is null or r.created_at < v_before
                 or (r.created_at = v_before and p_before_id is not null and r.id::text < p_before_id::text))
          order by r.created_at desc, r.id desc limit 50) x), '[]'::jsonb);
end $$;

create function public.toggle_status_cheer(p_post_id uuid) returns boolean language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  p status_posts := app.visible_post(p_post_id, v_me);
begin
  if p.author_id = v_me then raise exception 'cannot_target_self'; end if;
  delete from status_cheers where post_id = p.id and user_id = v_me;
  if found then return false; end if;
  insert into status_cheers (post_id, user_id, created_at) values (p.id, v_me, app.now());
  return true;
end $$;

-- A read mark in the future would hide replies not written yet, so it is
-- held at the server's time.
create function public.mark_status_replies_read(p_post_id uuid, p_seen_at text) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  p status_posts := app.visible_post(p_post_id, v_me);
  v_at timestamptz := least(app.time_arg(p_seen_at, 'p_seen_at'), app.now());
begin
  insert into status_reads (post_id, user_id, seen_at) values (p.id, v_me, v_at)
  on conflict (post_id, user_id) do update set seen_at = greatest(status_reads.seen_at, excluded.seen_at);
end $$;
