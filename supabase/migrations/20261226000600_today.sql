-- Today lists: each person's short list for their day, edited by its owner
-- only, read by everyone who shares a room with them and cheered by room
-- mates; the finished-task views on the same rows, profile numbers, the
-- referral code and the device register.

create function app.item_row(i public.today_items) returns jsonb language sql immutable set search_path = '' as $$
  select jsonb_build_object('id', i.id, 'text', i.text, 'state', i.state, 'is_now', i.is_now, 'help_note', i.help_note,
    'cheers', i.cheers, 'done_at', i.done_at, 'celebrating_until', i.celebrating_until)
$$;

create function app.is_open(i public.today_items) returns boolean language sql immutable set search_path = '' as $$
  select i.state not in ('done', 'dropped')
$$;

-- A person's list: today's items and the open ones carried over from
-- earlier days (an unfinished task does not vanish at midnight). Dropped
-- items stay for history but are not part of the list.
create function app.list_of(p_user uuid) returns setof public.today_items language sql stable set search_path = '' as $$
  select * from public.today_items i
  where i.user_id = p_user and i.state <> 'dropped' and (i.day = app.today(p_user) or app.is_open(i))
  order by i.position, i.created_at, i.id
$$;

-- Keeps positions dense and marks the first open item as "now" unless it is stuck.
create function app.settle_list(p_user uuid) returns void language plpgsql set search_path = '' as $$
declare
  i public.today_items;
  v_pos int := 0;
  v_current uuid;
  v_now boolean;
  v_state text;
begin
  select id into v_current from app.list_of(p_user) l where app.is_open(l) limit 1;
  for i in select * from app.list_of(p_user) loop
    v_now := i.id = v_current and i.state <> 'stuck';
    v_state := case when i.state in ('now', 'todo') then case when v_now then 'now' else 'todo' end else i.state end;
    if i.position <> v_pos or i.is_now <> v_now or i.state <> v_state then
      update public.today_items set position = v_pos, is_now = v_now, state = v_state where id = i.id;
    end if;
    v_pos := v_pos + 1;
  end loop;
end $$;

create function app.list_json(p_user uuid) returns jsonb language sql stable set search_path = '' as $$
  select coalesce(jsonb_agg(app.item_row(l) order by l.position, l.created_at, l.id), '[]'::jsonb) from app.list_of(p_user) l
$$;

-- One of the caller's own items; anyone else's item is as good as missing.
create function app.own_item(p_id uuid, p_user uuid) returns public.today_items language plpgsql stable set search_path = '' as $$
declare i public.today_items;
begin
  select * into i from public.today_items where id = p_id and user_id = p_user and state <> 'dropped';
  if i.id is null then raise exception 'not_found'; end if;
  return i;
end $$;

create function app.today_text(p_value jsonb, p_name text) returns text language plpgsql immutable set search_path = '' as $$
begin
  if p_value is null or jsonb_typeof(p_value) <> 'string' then raise exception 'invalid_input' using detail = p_name || ' must hold texts'; end if;
  return app.text_arg(p_value #>> '{}', p_name, p_max => 80);
end $$;

create function app.week_start(p_day date) returns date language sql immutable set search_path = '' as $$
  select p_day - ((extract(isodow from p_day)::int) - 1)
$$;

create function public.today_get(p_user uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_user uuid := coalesce(p_user, v_me);
begin
  if not app.shares_room(v_me, v_user) then return '[]'::jsonb; end if;
  if v_user = v_me then perform app.settle_list(v_me); end if;
  return app.list_json(v_user);
end $$;

create function public.today_save(p_done jsonb, p_add jsonb, p_order jsonb, p_drop jsonb, p_edit jsonb) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_done uuid[] := app.uuid_list(p_done, 'p_done', true);
  v_drop uuid[] := app.uuid_list(p_drop, 'p_drop', true);
  v_order uuid[];
  v_adds text[] := '{}';
  v_text text;
  e jsonb;
  v_slots int[];
  v_open int;
  v_position int;
  k int;
begin
  perform app.own_item(x, v_me) from unnest(v_done || v_drop) x;
  if p_add is not null and jsonb_typeof(p_add) <> 'null' then
    if jsonb_typeof(p_add) <> 'array' then raise exception 'invalid_input' using detail = 'p_add must be a list'; end if;
    for e in select * from jsonb_array_elements(p_add) loop
      v_text := app.today_text(e, 'p_add');
      if v_text <> '' then v_adds := v_adds || v_text; end if;
    end loop;
  end if;
  if p_edit is not null and jsonb_typeof(p_edit) <> 'null' then
    if jsonb_typeof(p_edit) <> 'array' then raise exception 'invalid_input' using detail = 'p_edit must be a list'; end if;
    for e in select * from jsonb_array_elements(p_edit) loop
      if jsonb_typeof(e) <> 'object' then raise exception 'invalid_input' using detail = 'p_edit must hold ids'; end if;
      perform app.uuid_list(jsonb_build_array(e -> 'id'), 'p_edit');
      v_text := app.today_text(e -> 'text', 'p_edit');
      if v_text = '' then raise exception 'invalid_input' using detail = 'p_edit text is empty'; end if;
      perform app.own_item((e ->> 'id')::uuid, v_me);
    end loop;
  end if;
  if p_order is not null and jsonb_typeof(p_order) <> 'null' then
    v_order := app.uuid_list(p_order, 'p_order');
    perform app.own_item(x, v_me) from unnest(v_order) x;
  end if;

  for e in select * from jsonb_array_elements(case when jsonb_typeof(p_edit) = 'array' then p_edit else '[]' end) loop
    update today_items set text = app.today_text(e -> 'text', 'p_edit'), updated_at = app.now() where id = (e ->> 'id')::uuid;
  end loop;
  update today_items set state = 'done', is_now = false, help_note = null, done_at = app.now(), updated_at = app.now()
  where id = any (v_done) and state <> 'done';
  update today_items set state = 'dropped', is_now = false, updated_at = app.now() where id = any (v_drop);
  if v_order is not null then
    -- The given items take the places those items held, in the order given; others keep theirs.
    select array_agg(l.position order by l.position) into v_slots from app.list_of(v_me) l where l.id = any (v_order);
    for k in 1 .. coalesce(array_length(v_order, 1), 0) loop
      update today_items set position = coalesce(v_slots[k], position), updated_at = app.now() where id = v_order[k];
    end loop;
  end if;
  select count(*) filter (where app.is_open(l)), count(*) into v_open, v_position from app.list_of(v_me) l;
  foreach v_text in array v_adds loop
    -- The list is short on purpose: beyond five open items an addition is not kept.
    exit when v_open >= 5;
    insert into today_items (user_id, day, text, state, is_now, cheers, position, created_at, updated_at)
    values (v_me, app.today(v_me), v_text, 'todo', false, 0, v_position, app.now(), app.now());
    v_position := v_position + 1;
    v_open := v_open + 1;
  end loop;
  perform app.settle_list(v_me);
  return app.list_json(v_me);
end $$;

create function public.today_undo_done(p_id uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  i today_items := app.own_item(p_id, v_me);
begin
  if i.state <> 'done' then return; end if;
  if (select count(*) from app.list_of(v_me) l where app.is_open(l)) >= 5 then
    raise exception 'rate_limited' using detail = 'the list has no room for another open item';
  end if;
  update today_items set state = 'todo', done_at = null, celebrating_until = null, updated_at = app.now() where id = i.id;
  perform app.settle_list(v_me);
end $$;

create function public.today_stuck(p_id uuid, p_note text) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  i today_items := app.own_item(p_id, v_me);
  v_note text;
begin
  if not app.is_open(i) then raise exception 'invalid_input' using detail = 'only an open item can be stuck'; end if;
  v_note := app.text_arg(p_note, 'p_note', p_max => 80, p_optional => true);
  update today_items set state = 'stuck', is_now = false, help_note = nullif(v_note, ''), stuck_at = app.now(), updated_at = app.now()
  where id = i.id;
  perform app.settle_list(v_me);
end $$;

create function public.today_unstuck(p_id uuid, p_helper_ids jsonb, p_thanks text) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  i today_items := app.own_item(p_id, v_me);
begin
  if exists (select 1 from unnest(app.uuid_list(p_helper_ids, 'p_helper_ids', true)) h where h = v_me or not app.shares_room(v_me, h)) then
    raise exception 'not_found' using detail = 'a helper is not a room mate';
  end if;
  perform app.text_arg(p_thanks, 'p_thanks', p_max => 80, p_optional => true);
  if i.state <> 'stuck' then return; end if;
  update today_items set state = 'todo', help_note = null, updated_at = app.now() where id = i.id;
  perform app.settle_list(v_me);
end $$;

create function public.today_cheer(p_id uuid, p_room uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  r rooms;
  i today_items;
begin
  if p_id is null or p_room is null then raise exception 'invalid_input' using detail = 'p_id and p_room are required'; end if;
  r := app.require_member(p_room, v_me);
  select * into i from today_items where id = p_id and state <> 'dropped';
  if i.id is null or not app.is_member(r.id, i.user_id) then raise exception 'not_found'; end if;
  if i.user_id = v_me then raise exception 'cannot_target_self'; end if;
  insert into today_item_cheers (item_id, item_user_id, user_id, room_id, created_at) values (i.id, i.user_id, v_me, r.id, app.now())
  on conflict (item_id, user_id) do nothing;
  if found then update today_items set cheers = cheers + 1, updated_at = app.now() where id = i.id; end if;
end $$;

create function public.today_uncheer(p_id uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  if p_id is null then raise exception 'invalid_input' using detail = 'p_id is required'; end if;
  delete from today_item_cheers where item_id = p_id and user_id = app.uid();
  if found then update today_items set cheers = greatest(0, cheers - 1), updated_at = app.now() where id = p_id; end if;
end $$;

create function public.today_room(p_room uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare r rooms;
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  r := app.require_member(p_room, app.uid());
  return coalesce((select jsonb_agg(jsonb_build_object(
        'user_id', m.user_id,
        'now_text', (select l.text from app.list_of(m.user_id) l where app.is_open(l) limit 1),
        'open_count', (select count(*) from app.list_of(m.user_id) l where app.is_open(l)),
        'done_count', (select count(*) from app.list_of(m.user_id) l where l.state = 'done'),
        'status_changed_at', (select max(p.created_at) from status_posts p where p.room_id = r.id and p.author_id = m.user_id))
      order by m.seat, m.user_id)
    from room_members m where m.room_id = r.id), '[]'::jsonb);
end $$;

create function public.today_room_history(p_room uuid, p_days int) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare r rooms;
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  r := app.require_member(p_room, app.uid());
  if p_days is null or p_days < 1 or p_days > 60 then raise exception 'invalid_input' using detail = 'p_days is out of range'; end if;
  return coalesce((select jsonb_agg(jsonb_build_object('id', i.id, 'user_id', i.user_id, 'text', i.text, 'day', i.day,
        'done_at', i.done_at, 'cheers', i.cheers) order by i.done_at desc, i.id)
    from today_items i where i.state = 'done' and i.done_at >= app.now() - make_interval(days => p_days)
      and i.user_id in (select user_id from room_members where room_id = r.id)), '[]'::jsonb);
end $$;

create function public.tasks_week(p_week_start text) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_start date;
begin
  if p_week_start is not null and p_week_start !~ '^\d{4}-\d{2}-\d{2}$' then
    raise exception 'invalid_input' using detail = 'p_week_start must be a date';
  end if;
  v_start := app.week_start(coalesce(p_week_start::date, app.today(v_me)));
  return coalesce((select jsonb_agg(jsonb_build_object('id', i.id, 'text', i.text, 'day', i.day, 'done_at', i.done_at, 'cheers', i.cheers)
        order by i.done_at, i.id)
    from today_items i where i.user_id = v_me and i.state = 'done' and i.day >= v_start and i.day < v_start + 7), '[]'::jsonb);
end $$;

create function public.task_timeline(p_item uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare i today_items;
begin
  if p_item is null then raise exception 'invalid_input' using detail = 'p_item is required'; end if;
  select * into i from today_items where id = p_item;
  if i.id is null or not app.shares_room(app.uid(), i.user_id) then raise exception 'not_found'; end if;
  return (select jsonb_agg(jsonb_build_object('event', e.event, 'at', e.at, 'note', e.note) order by e.at, e.n) from (
      select 'added' as event, i.created_at as at, null::text as note, 0 as n
      union all select 'stuck', i.stuck_at, i.help_note, 1 where i.stuck_at is not null
      union all select 'cheer', c.created_at, app.display_name(c.user_id), 2 from today_item_cheers c where c.item_id = i.id
      union all select 'done', i.done_at, null, 3 where i.state = 'done') e);
end $$;

create function public.profile_stats() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_today date := app.today(v_me);
  v_zone text := coalesce((select time_zone from profiles where id = v_me), 'UTC');
begin
  return jsonb_build_array((select jsonb_build_object(
      'done_today', count(*) filter (where i.day = v_today),
      'done_week', count(*) filter (where i.day >= app.week_start(v_today)),
      'done_total', count(*),
      'days_active', count(distinct (i.done_at at time zone v_zone)::date),
      'cheers_received', (select count(*) from today_item_cheers c where c.item_user_id = v_me))
    from today_items i where i.user_id = v_me and i.state = 'done'));
end $$;

create function public.my_referral() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_code text;
begin
  select code into v_code from referrals where user_id = v_me;
  while v_code is null loop
    v_code := app.random_code(8);
    insert into referrals (user_id, code, created_at) values (v_me, v_code, app.now()) on conflict do nothing;
    select code into v_code from referrals where user_id = v_me;
  end loop;
  return jsonb_build_array(jsonb_build_object('code', v_code, 'invite_url', app.site_url() || '/r/' || v_code, 'joined_count', 0));
end $$;

create function public.register_device(p_device text) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
begin
  if p_device is null or p_device !~ '^[A-Za-z0-9-]{16,64}$' then
    raise exception 'invalid_input' using detail = 'p_device is not a device id';
  end if;
  insert into devices (user_id, device_id, first_seen_at, last_seen_at) values (app.uid(), p_device, app.now(), app.now())
  on conflict (user_id, device_id) do update set last_seen_at = excluded.last_seen_at;
end $$;
