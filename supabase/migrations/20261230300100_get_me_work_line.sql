-- The profile page's form loads what the user is building from get_me with
-- the rest of their fields; without it, saving the form would blank it.

create or replace function public.get_me() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  p profiles;
  v_room uuid;
  r rooms;
  v visits;
begin
  select * into p from profiles where id = v_me;
  if p.id is null then return '[]'::jsonb; end if;
  v_room := app.active_room(v_me);
  if v_room is not null then
    select * into r from rooms where id = v_room;
    v := app.open_visit(v_room, v_me);
  end if;
  return jsonb_build_array(jsonb_build_object(
    'name', p.name, 'avatar_id', p.avatar_id, 'room_id', v_room, 'room_name', r.name, 'visit_id', v.id,
    'checked_in_today', v_room is not null and (app.today_check_in(v_room, v_me)).id is not null,
    'room_theme', r.theme, 'onboarded_at', p.onboarded_at, 'terms_accepted_at', p.terms_accepted_at,
    'time_zone', p.time_zone, 'profession', p.profession, 'work_line', p.work_line, 'cover_theme', p.cover_theme,
    'pet_unlocks', coalesce(p.pet_unlocks, '[]'::jsonb)));
end $$;
