-- The host can take their drawn picture down again: choosing no picture puts
-- the room's scene back. Any picture chosen must still be one of the host's
-- own drawings of this room.

create or replace function public.choose_room_art(p_room uuid, p_art_id uuid) returns void
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  if not exists (select 1 from rooms where id = p_room and started_by = v_me) then raise exception 'not_room_host'; end if;
  if p_art_id is not null and not exists (select 1 from room_arts where id = p_art_id and room_id = p_room and made_by = v_me) then
    raise exception 'not_found';
  end if;
  update rooms set art_id = p_art_id where id = p_room;
  perform realtime.send(jsonb_build_object('art_id', p_art_id), 'room_updated', 'room:' || p_room, true);
end $$;
