-- The home page reads every room's today rows at once: besides the counts,
-- each member's current item and its state, the note on a stuck item, the
-- item being celebrated, how many were finished today and whether they asked
-- for help. The earlier columns stay for the callers that read them.

create or replace function public.today_room(p_room uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare r rooms;
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  r := app.require_member(p_room, app.uid());
  return coalesce((select jsonb_agg(jsonb_build_object(
        'user_id', m.user_id,
        'now_text', cur.text,
        'now_item', cur.text,
        'now_state', case when cur.state = 'stuck' then 'stuck' when cur.id is null then null when cur.is_now then 'now' else 'todo' end,
        'help_note', (select l.help_note from app.list_of(m.user_id) l where l.state = 'stuck' order by l.position, l.created_at limit 1),
        'needs_help', exists (select 1 from app.list_of(m.user_id) l where l.state = 'stuck'),
        'celebrating_item', (select l.text from app.list_of(m.user_id) l
                             where l.state = 'done' and l.celebrating_until > app.now() order by l.done_at desc limit 1),
        'open_count', (select count(*) from app.list_of(m.user_id) l where app.is_open(l)),
        'done_count', (select count(*) from app.list_of(m.user_id) l where l.state = 'done'),
        'done_today', (select count(*) from app.list_of(m.user_id) l where l.state = 'done' and l.day = app.today(m.user_id)),
        'status_changed_at', (select max(p.created_at) from status_posts p where p.room_id = r.id and p.author_id = m.user_id))
      order by m.seat, m.user_id)
    from room_members m
    left join lateral (select l.* from app.list_of(m.user_id) l where app.is_open(l) limit 1) cur on true
    where m.room_id = r.id), '[]'::jsonb);
end $$;

-- A list row says whether the caller has cheered it, so a win's cheer button
-- shows its state after a reload.
create or replace function app.item_row(i public.today_items) returns jsonb language sql stable set search_path = '' as $$
  select jsonb_build_object('id', i.id, 'text', i.text, 'state', i.state, 'is_now', i.is_now, 'help_note', i.help_note,
    'cheers', i.cheers, 'done_at', i.done_at, 'celebrating_until', i.celebrating_until,
    'cheered_by_me', exists (select 1 from public.today_item_cheers c where c.item_id = i.id and c.user_id = app.uid()))
$$;
