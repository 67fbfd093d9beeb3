-- Reporting one chat message. A report names a message the reporter can
-- read (a room's chat or a stuck thread of one of their rooms, not by
-- someone they hid) and did not write; people on the team read it with the
-- message, its author and its room.

alter table public.reports add column message_id uuid references public.messages (id) on delete set null;
alter table public.reports drop constraint reports_kind_check;
alter table public.reports add constraint reports_kind_check check (kind in ('person', 'join_request', 'message'));
-- Reporting a message again changes nothing: the first report stands.
create unique index reports_one_per_message on public.reports (reporter_id, message_id) where kind = 'message';

create function public.report_message(p_message_id uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  m messages;
  v_room uuid;
begin
  if p_message_id is null then raise exception 'invalid_input' using detail = 'p_message_id is required'; end if;
  select * into m from messages where id = p_message_id;
  v_room := coalesce(m.room_id, (select t.room_id from stuck_threads t where t.id = m.thread_id));
  -- The same test as reading the message: a member of its room, and its author not hidden.
  if m.id is null or v_room is null or not app.is_member(v_room, v_me) or app.hides(v_me, m.author_id) then
    raise exception 'not_found' using detail = 'no such message';
  end if;
  if m.author_id = v_me then raise exception 'cannot_target_self'; end if;
  insert into reports (reporter_id, kind, reported_id, room_id, message_id, created_at)
  values (v_me, 'message', m.author_id, v_room, m.id, app.now())
  on conflict (reporter_id, message_id) where kind = 'message' do nothing;
end $$;
