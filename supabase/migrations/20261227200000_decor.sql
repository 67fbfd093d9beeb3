-- Room decor: things from the decor catalogue and items drawn for the room,
-- standing on the room's floor. Only whoever started a room decorates it;
-- everyone in the room sees it, live. The procedures keep decor on the floor,
-- off the desks and within the room's 24 pieces, on the same fixed stage
-- the app checks a spot on before it asks, so every window agrees.

-- ---------------------------------------------------------------------------
-- the catalogue the procedures check keys against (the published
-- catalogue's items, as far as the rules need them)

create function app.room_themes_but(variadic p_left_out text[]) returns text[] language sql immutable set search_path = '' as $$
  select array(select t from unnest(app.room_themes()) t where t <> all (p_left_out))
$$;

create table app.decor_catalogue (
  key text primary key,
  -- Fraction of a desk sprite's width.
  width double precision not null check (width > 0),
  anchor text not null check (anchor in ('floor', 'wall-floor')),
  -- 'core' items are offered in the themes listed; 'pack:<theme>' items only in their theme.
  pack text not null,
  rooms text[] not null
);

insert into app.decor_catalogue (key, width, anchor, pack, rooms) values
  ('ficus', 0.55, 'floor', 'core', app.room_themes()),
  ('bonsai', 0.3, 'floor', 'core', app.room_themes_but('space_deck', 'fleet_deck')),
  ('monstera', 0.45, 'floor', 'core', app.room_themes()),
  ('plant_stand', 0.4, 'floor', 'core', app.room_themes_but('space_deck', 'fleet_deck')),
  ('beanbag', 0.65, 'floor', 'core', app.room_themes()),
  ('hammock_chair', 0.75, 'floor', 'core', app.room_themes_but('space_deck', 'fleet_deck')),
  ('gaming_chair', 0.55, 'floor', 'core', app.room_themes_but('tatami', 'spell_hall')),
  ('floor_cushions', 0.95, 'floor', 'core', app.room_themes_but('space_deck', 'fleet_deck')),
  ('floor_lamp', 0.25, 'floor', 'core', app.room_themes()),
  ('lava_lamp', 0.2, 'floor', 'core', app.room_themes_but('tatami', 'spell_hall')),
  ('neon_sign', 0.45, 'floor', 'core', app.room_themes_but('tatami', 'spell_hall')),
  ('fairy_lights', 0.45, 'floor', 'core', app.room_themes()),
  ('arcade', 0.55, 'wall-floor', 'core', app.room_themes_but('tatami', 'spell_hall')),
  ('punching_bag', 0.45, 'floor', 'core', app.room_themes_but('tatami', 'spell_hall')),
  ('basketball_hoop', 0.5, 'floor', 'core', app.room_themes_but('tatami', 'spell_hall')),
  ('robot_vacuum', 0.45, 'floor', 'core', app.room_themes_but('tatami', 'spell_hall')),
  ('vinyl_player', 0.5, 'floor', 'core', app.room_themes_but('space_deck', 'fleet_deck')),
  ('mini_fridge', 0.35, 'wall-floor', 'core', app.room_themes_but('tatami', 'spell_hall')),
  ('coffee_cart', 0.65, 'floor', 'core', app.room_themes_but('space_deck', 'fleet_deck')),
  ('whiteboard', 0.7, 'wall-floor', 'core', app.room_themes_but('tatami', 'spell_hall')),
  ('bookshelf', 0.75, 'wall-floor', 'core', app.room_themes_but('space_deck', 'fleet_deck')),
  ('cat_tree', 0.5, 'floor', 'core', app.room_themes()),
  ('fish_tank', 0.65, 'floor', 'core', app.room_themes_but('space_deck', 'fleet_deck')),
  ('trophy_shelf', 0.7, 'wall-floor', 'core', app.room_themes_but('space_deck', 'fleet_deck')),
  ('xmas_tree', 0.55, 'floor', 'core', app.room_themes()),
  ('pumpkins', 0.45, 'floor', 'core', app.room_themes_but('space_deck', 'fleet_deck')),
  ('blossom_pot', 0.45, 'floor', 'core', app.room_themes()),
  ('snowy_cabin__wood_stove', 0.55, 'wall-floor', 'pack:snowy_cabin', array['snowy_cabin']),
  ('snowy_cabin__sled', 0.65, 'floor', 'pack:snowy_cabin', array['snowy_cabin']),
  ('snowy_cabin__fur_rug', 0.95, 'floor', 'pack:snowy_cabin', array['snowy_cabin']),
  ('snowy_cabin__snowshoe_rack', 0.5, 'floor', 'pack:snowy_cabin', array['snowy_cabin']),
  ('greenhouse__watering_can_stand', 0.45, 'floor', 'pack:greenhouse', array['greenhouse']),
  ('greenhouse__seed_tray_bench', 0.85, 'floor', 'pack:greenhouse', array['greenhouse']),
  ('greenhouse__potting_table', 0.8, 'floor', 'pack:greenhouse', array['greenhouse']),
  ('greenhouse__terrarium', 0.45, 'floor', 'pack:greenhouse', array['greenhouse']),
  ('neon_city__vending_machine', 0.5, 'wall-floor', 'pack:neon_city', array['neon_city']),
  ('neon_city__holo_sign', 0.4, 'floor', 'pack:neon_city', array['neon_city']),
  ('neon_city__crane_game', 0.6, 'wall-floor', 'pack:neon_city', array['neon_city']),
  ('neon_city__scooter', 0.55, 'floor', 'pack:neon_city', array['neon_city']),
  ('tatami__paper_lantern', 0.3, 'floor', 'pack:tatami', array['tatami']),
  ('tatami__koi_bowl', 0.5, 'floor', 'pack:tatami', array['tatami']),
  ('tatami__folding_screen', 1, 'wall-floor', 'pack:tatami', array['tatami']),
  ('tatami__tea_tray', 0.55, 'floor', 'pack:tatami', array['tatami']),
  ('seaside_hut__surfboard_rack', 0.55, 'floor', 'pack:seaside_hut', array['seaside_hut']),
  ('seaside_hut__beach_chair', 0.6, 'floor', 'pack:seaside_hut', array['seaside_hut']),
  ('seaside_hut__shell_lamp', 0.3, 'floor', 'pack:seaside_hut', array['seaside_hut']),
  ('seaside_hut__net_basket', 0.5, 'floor', 'pack:seaside_hut', array['seaside_hut']),
  ('space_deck__hover_lamp', 0.3, 'floor', 'pack:space_deck', array['space_deck']),
  ('space_deck__plant_pod', 0.5, 'floor', 'pack:space_deck', array['space_deck']),
  ('space_deck__mini_robot', 0.35, 'floor', 'pack:space_deck', array['space_deck']),
  ('space_deck__star_globe', 0.5, 'floor', 'pack:space_deck', array['space_deck']),
  ('sky_cafe__pastry_display', 0.75, 'wall-floor', 'pack:sky_cafe', array['sky_cafe']),
  ('sky_cafe__bistro_set', 0.8, 'floor', 'pack:sky_cafe', array['sky_cafe']),
  ('sky_cafe__balloon_lamp', 0.4, 'floor', 'pack:sky_cafe', array['sky_cafe']),
  ('sky_cafe__flower_cart', 0.65, 'floor', 'pack:sky_cafe', array['sky_cafe']),
  ('nyc_highrise__espresso_bar', 0.8, 'wall-floor', 'pack:nyc_highrise', array['nyc_highrise']),
  ('nyc_highrise__telescope', 0.4, 'floor', 'pack:nyc_highrise', array['nyc_highrise']),
  ('nyc_highrise__lounge_chair', 0.6, 'floor', 'pack:nyc_highrise', array['nyc_highrise']),
  ('nyc_highrise__record_crate', 0.4, 'floor', 'pack:nyc_highrise', array['nyc_highrise']),
  ('spell_hall__cauldron', 0.5, 'floor', 'pack:spell_hall', array['spell_hall']),
  ('spell_hall__floating_books', 0.4, 'floor', 'pack:spell_hall', array['spell_hall']),
  ('spell_hall__crystal_stand', 0.35, 'floor', 'pack:spell_hall', array['spell_hall']),
  ('spell_hall__owl_perch', 0.35, 'floor', 'pack:spell_hall', array['spell_hall']),
  ('fleet_deck__holo_table', 0.7, 'floor', 'pack:fleet_deck', array['fleet_deck']),
  ('fleet_deck__cargo_crates', 0.65, 'floor', 'pack:fleet_deck', array['fleet_deck']),
  ('fleet_deck__comms_console', 0.7, 'wall-floor', 'pack:fleet_deck', array['fleet_deck']),
  ('fleet_deck__plant_tank', 0.4, 'floor', 'pack:fleet_deck', array['fleet_deck']);

create function app.offered_in(c app.decor_catalogue, p_theme text) returns boolean language sql immutable set search_path = '' as $$
  select (c.pack = 'core' and p_theme = any (c.rooms)) or c.pack = 'pack:' || p_theme
$$;

-- ---------------------------------------------------------------------------
-- the fixed stage decor is checked on: 1280 × 720, the wall line at 324, the
-- front feet line above the bottom margin and the plate (no room is kept
-- below a plate here, unlike on a room's own stage)

create function app.decor_floor_line(p_depth double precision) returns double precision language sql immutable set search_path = '' as $$
  select 324::float8 + p_depth * (666::float8 - 324::float8)
$$;

-- Desk rows back to front: one row of up to four; four or five behind and the rest in front.
create function app.decor_row_plan(p_desks int, out depths float8[], out counts int[]) language plpgsql immutable set search_path = '' as $$
begin
  if p_desks <= 4 then
    depths := array[0.55::float8]; counts := array[p_desks];
  elsif p_desks <= 8 then
    depths := array[0.3::float8, 1::float8]; counts := array[4, p_desks - 4];
  else
    depths := array[0.3::float8, 1::float8]; counts := array[5, p_desks - 5];
  end if;
end $$;

-- Whether people of sprite width p_w fit the plan: feet on the floor, every
-- bubble inside the stage and clear of the row behind.
create function app.decor_plan_fits(p_depths float8[], p_counts int[], p_w float8) returns boolean language plpgsql immutable set search_path = '' as $$
declare
  h float8 := p_w * (344::float8 / 260::float8);
  v_feet float8;
  v_previous float8 := 0;
  v_top float8;
begin
  for i in 1 .. array_length(p_depths, 1) loop
    v_feet := greatest(app.decor_floor_line(p_depths[i]), 324::float8 + h);
    if v_feet > 666::float8 + 0.5::float8 then return false; end if;
    v_top := v_feet - h - 4::float8 - 24::float8;
    if v_top < (case when i = 1 then 0::float8 else v_previous + 52::float8 end) then return false; end if;
    v_previous := v_feet;
  end loop;
  return true;
end $$;

-- The sprite width of a room of p_desks, worked out for the largest room of
-- its size class (4, 8 or 10 desks) so people coming and going never resize it.
create function app.decor_sprite_width(p_desks int) returns float8 language plpgsql immutable set search_path = '' as $$
declare
  v_class int := case when p_desks <= 4 then 4 when p_desks <= 8 then 8 else 10 end;
  v_plan record := app.decor_row_plan(v_class);
  m int;
  w float8;
  v_line float8;
  v_plate float8;
  v_snap float8;
  v_low float8;
  v_high float8;
  v_mid float8;
  aspect constant float8 := 344::float8 / 260::float8;
begin
  select max(c) into m from unnest(v_plan.counts) c;
  w := least(150::float8, (1280::float8 - 32::float8) / (m::float8 + 0.18::float8 * (m + 1)::float8));
  for i in 1 .. array_length(v_plan.depths, 1) loop
    v_line := app.decor_floor_line(v_plan.depths[i]);
    w := least(w, (v_line - 28::float8) / aspect);
    if i > 1 then
      w := least(w, (v_line - (app.decor_floor_line(v_plan.depths[i - 1]) + 52::float8) - 28::float8) / aspect);
    end if;
  end loop;
  if not app.decor_plan_fits(v_plan.depths, v_plan.counts, w) then
    -- Snap to a plate of 150 or 110 pixels, where the name-plate type changes size.
    v_plate := w * 1.18::float8;
    v_snap := case when v_plate >= 150 then 150::float8 when v_plate >= 110 then 110::float8 else 0::float8 end;
    v_low := least(w, greatest(56::float8, v_snap / 1.18::float8 + 0.02::float8));
    v_high := w;
    if app.decor_plan_fits(v_plan.depths, v_plan.counts, v_low) then
      for k in 1 .. 24 loop
        v_mid := (v_low + v_high) / 2::float8;
        if app.decor_plan_fits(v_plan.depths, v_plan.counts, v_mid) then v_low := v_mid; else v_high := v_mid; end if;
      end loop;
    end if;
    w := v_low;
  end if;
  return greatest(56::float8, floor(w * 100::float8) / 100::float8);
end $$;

-- Where each desk of a room stands: from its plate's left to right, from its
-- bubble's top to its plate's bottom, to hundredths.
create function app.decor_desk_areas(p_desks int) returns table (x0 float8, y0 float8, x1 float8, y1 float8)
language plpgsql immutable set search_path = '' as $$
declare
  n int := least(greatest(p_desks, 0), 10);
  v_plan record;
  w float8;
  h float8;
  v_plate float8;
  v_gap float8;
  v_feet float8;
  v_centre float8;
begin
  if n = 0 then return; end if;
  v_plan := app.decor_row_plan(n);
  w := app.decor_sprite_width(n);
  h := w * (344::float8 / 260::float8);
  v_plate := w * 1.18::float8;
  for i in 1 .. array_length(v_plan.depths, 1) loop
    v_gap := (1248::float8 - v_plan.counts[i]::float8 * w) / (v_plan.counts[i] + 1)::float8;
    v_feet := greatest(app.decor_floor_line(v_plan.depths[i]), 324::float8 + h);
    for j in 0 .. v_plan.counts[i] - 1 loop
      v_centre := 16::float8 + v_gap + j::float8 * (w + v_gap) + w / 2::float8;
      x0 := floor((v_centre - v_plate / 2::float8) * 100::float8 + 0.5::float8) / 100::float8;
      y0 := floor((v_feet - h - 4::float8 - 24::float8) * 100::float8 + 0.5::float8) / 100::float8;
      x1 := floor((v_centre - v_plate / 2::float8 + v_plate) * 100::float8 + 0.5::float8) / 100::float8;
      y1 := floor((v_feet + 4::float8 + 36::float8) * 100::float8 + 0.5::float8) / 100::float8;
      return next;
    end loop;
  end loop;
end $$;

-- A room's seat count as the stage lays it out: 5 when unset, at most 10.
create function app.decor_desks(p_seats int) returns int language sql immutable set search_path = '' as $$
  select case when p_seats > 0 then least(p_seats, 10) else 5 end
$$;

-- A thing p_width desks wide standing at (p_x, p_y) in a room of p_seats
-- desks is on a desk when its span overlaps the desk's and its feet line
-- lies within the desk's height. Wall-standing things stand just off the wall.
create function app.decor_on_a_desk(p_seats int, p_width float8, p_anchor text, p_x float8, p_y float8) returns boolean
language sql immutable set search_path = '' as $$
  with box as (
    select l, l + w as r, app.decor_floor_line(case when p_anchor = 'wall-floor' then 0.03::float8 else p_y end) as feet
    from (select 1280::float8 * p_x - w / 2::float8 as l, w
          from (select p_width * app.decor_sprite_width(app.decor_desks(p_seats)) as w) s) b
  )
  select exists (select 1 from box, app.decor_desk_areas(app.decor_desks(p_seats)) a
                 where box.l < a.x1 and box.r > a.x0 and box.feet between a.y0 and a.y1)
$$;

-- ---------------------------------------------------------------------------
-- the tables

-- Removing decor marks its row rather than deleting it. The change feed
-- hands a changed row only to those who may read it, but a deleted row
-- travels as its key alone, past any check: to no one through the feed's
-- room filter, or to anyone following the room when the key names it.
-- Marked rows are purged a day later, when nobody needs to hear of them.

-- Items drawn for a room (made by the drawing jobs).
create table public.room_decor_items (
  id uuid primary key default gen_random_uuid(),
  room_id uuid not null references public.rooms (id) on delete cascade,
  name text not null,
  idea text,
  width double precision not null default 0.5 check (width between 0.2 and 0.95),
  width_px int not null default 240 check (width_px > 0),
  height_px int not null default 240 check (height_px > 0),
  sprite_path text,
  icon_path text,
  created_by uuid references auth.users (id) on delete set null,
  created_at timestamptz not null default app.now(),
  deleted_at timestamptz,
  unique (room_id, id)
);

-- What stands on a room's floor: a catalogue thing (item_key) or a drawn
-- item (custom_item_id, of the same room, scaled). x runs across the floor,
-- y from the wall (0) to the front; z is the order things were placed in.
create table public.room_decor (
  id uuid primary key default gen_random_uuid(),
  room_id uuid not null references public.rooms (id) on delete cascade,
  item_key text,
  custom_item_id uuid,
  x double precision not null,
  y double precision not null,
  z int not null,
  scale double precision not null default 1 check (scale > 0),
  placed_by uuid references auth.users (id) on delete set null,
  placed_at timestamptz not null default app.now(),
  removed_at timestamptz,
  foreign key (room_id, custom_item_id) references public.room_decor_items (room_id, id) on delete cascade,
  check ((item_key is null) <> (custom_item_id is null))
);

alter table public.room_decor_items enable row level security;
alter table public.room_decor enable row level security;
revoke all on public.room_decor_items, public.room_decor from anon, authenticated;
create policy "members read their room's drawn items" on public.room_decor_items
  for select to authenticated using (app.is_member(room_id, auth.uid()));
create policy "members read their room's decor" on public.room_decor
  for select to authenticated using (app.is_member(room_id, auth.uid()));
grant select on public.room_decor_items, public.room_decor to authenticated;

create index room_decor_room on public.room_decor (room_id) where removed_at is null;

alter publication supabase_realtime add table public.room_decor, public.room_decor_items;

-- ---------------------------------------------------------------------------
-- rules of the procedures

-- What a room shows: its decor not removed.
create function app.room_decor_of(p_room uuid) returns setof public.room_decor language sql stable set search_path = '' as $$
  select * from public.room_decor where room_id = p_room and removed_at is null
$$;

create function app.decor_json(d public.room_decor) returns jsonb language sql immutable set search_path = '' as $$
  select jsonb_build_object('id', d.id, 'room_id', d.room_id, 'item_key', d.item_key, 'custom_item_id', d.custom_item_id,
    'x', d.x, 'y', d.y, 'z', d.z, 'scale', d.scale, 'placed_by', d.placed_by, 'placed_at', d.placed_at)
$$;

-- The room of a decor call; its people only.
create function app.decor_room(p_room uuid, p_user uuid) returns public.rooms language plpgsql stable set search_path = '' as $$
declare r public.rooms;
begin
  if p_room is null then raise exception 'invalid_input' using detail = 'p_room is required'; end if;
  select * into r from public.rooms where id = p_room;
  if r.id is null or not app.is_member(p_room, p_user) then raise exception 'not_in_room'; end if;
  return r;
end $$;

-- A room its starter is about to change. The room's row stays locked to the
-- end of the call, so two placements at once cannot both take the last place.
create function app.decor_room_to_change(p_room uuid, p_user uuid) returns public.rooms language plpgsql set search_path = '' as $$
declare r public.rooms := app.decor_room(p_room, p_user);
begin
  if r.started_by is distinct from p_user then raise exception 'not_room_starter'; end if;
  perform 1 from public.rooms where id = r.id for update;
  return r;
end $$;

-- A placed thing the caller is about to change; one in a room they are not in is as good as missing.
create function app.decor_to_change(p_id uuid, p_user uuid) returns public.room_decor language plpgsql set search_path = '' as $$
declare d public.room_decor;
begin
  if p_id is null then raise exception 'invalid_input' using detail = 'p_id is required'; end if;
  select * into d from public.room_decor where id = p_id and removed_at is null;
  if d.id is null or not app.is_member(d.room_id, p_user) then raise exception 'not_found'; end if;
  perform app.decor_room_to_change(d.room_id, p_user);
  return d;
end $$;

-- A spot must be on the floor: across it short of both sides, and short of its front edge.
create function app.decor_spot(p_x float8, p_y float8) returns void language plpgsql immutable set search_path = '' as $$
begin
  if p_x is null or not (p_x between 0.03 and 0.97) then raise exception 'invalid_input' using detail = 'x is off the floor'; end if;
  if p_y is null or not (p_y between 0 and 0.96) then raise exception 'invalid_input' using detail = 'y is off the floor'; end if;
end $$;

create function app.decor_room_has_space(p_room uuid) returns void language plpgsql stable set search_path = '' as $$
begin
  if (select count(*) from app.room_decor_of(p_room)) >= 24 then raise exception 'decor_full'; end if;
end $$;

create function app.decor_off_the_desks(p_room public.rooms, p_width float8, p_anchor text, p_x float8, p_y float8) returns void
language plpgsql immutable set search_path = '' as $$
begin
  if app.decor_on_a_desk(p_room.seat_count, p_width, p_anchor, p_x, p_y) then raise exception 'decor_blocked'; end if;
end $$;

-- A drawn item is drawn 0.2 to 0.95 desks wide, and 0.5 to 1.6 times its size.
create function app.decor_scale(p_item public.room_decor_items, p_scale float8) returns float8 language plpgsql immutable set search_path = '' as $$
declare
  v_scale float8 := coalesce(p_scale, 1);
  v_min float8 := greatest(0.5::float8, 0.2::float8 / p_item.width);
  v_max float8 := greatest(v_min, least(1.6::float8, 0.95::float8 / p_item.width));
begin
  -- The app works the range out in the same arithmetic; the margin only absorbs printing.
  if not (v_scale between v_min - 1e-9 and v_max + 1e-9) then raise exception 'invalid_input' using detail = 'scale is out of range'; end if;
  return v_scale;
end $$;

create function app.decor_place(p_room uuid, p_user uuid, p_key text, p_item uuid, p_x float8, p_y float8, p_scale float8)
returns public.room_decor language plpgsql set search_path = '' as $$
declare d public.room_decor;
begin
  delete from public.room_decor where room_id = p_room and removed_at < app.now() - interval '1 day';
  insert into public.room_decor (room_id, item_key, custom_item_id, x, y, z, scale, placed_by, placed_at)
  values (p_room, p_key, p_item, p_x, p_y,
          coalesce((select max(z) from app.room_decor_of(p_room)), 0) + 1, p_scale, p_user, app.now())
  returning * into d;
  return d;
end $$;

-- ---------------------------------------------------------------------------
-- the procedures

create function public.can_decorate(p_room uuid) returns boolean language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_me uuid := app.uid();
begin
  return exists (select 1 from rooms r where r.id = p_room and r.started_by = v_me and app.is_member(r.id, v_me));
end $$;

create function public.list_room_decor_v2(p_room uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare r rooms := app.decor_room(p_room, app.uid());
begin
  return coalesce((select jsonb_agg(app.decor_json(d) order by d.z, d.placed_at, d.id) from app.room_decor_of(r.id) d), '[]'::jsonb);
end $$;

-- The listing of apps from before drawn items: catalogue things only, without a scale.
create function public.list_room_decor(p_room uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare r rooms := app.decor_room(p_room, app.uid());
begin
  return coalesce((select jsonb_agg(app.decor_json(d) - 'custom_item_id' - 'scale' order by d.z, d.placed_at, d.id)
                   from app.room_decor_of(r.id) d where d.item_key is not null), '[]'::jsonb);
end $$;

create function public.list_room_items(p_room uuid) returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare r rooms := app.decor_room(p_room, app.uid());
begin
  return coalesce((select jsonb_agg(jsonb_build_object('id', i.id, 'room_id', i.room_id, 'name', i.name, 'width', i.width,
                     'width_px', i.width_px, 'height_px', i.height_px, 'sprite_path', i.sprite_path, 'icon_path', i.icon_path,
                     'created_by', i.created_by, 'created_at', i.created_at) order by i.created_at, i.id)
                   from room_decor_items i where i.room_id = r.id and i.deleted_at is null), '[]'::jsonb);
end $$;

create function public.place_decor(p_room uuid, p_item_key text, p_x double precision, p_y double precision) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  r rooms := app.decor_room_to_change(p_room, v_me);
  c app.decor_catalogue;
begin
  select * into c from app.decor_catalogue where key = p_item_key;
  if c.key is null or not app.offered_in(c, coalesce(r.theme, 'greenhouse')) then
    raise exception 'invalid_input' using detail = 'that item is not offered in this room';
  end if;
  perform app.decor_spot(p_x, p_y);
  perform app.decor_room_has_space(r.id);
  perform app.decor_off_the_desks(r, c.width, c.anchor, p_x, p_y);
  return app.decor_json(app.decor_place(r.id, v_me, c.key, null, p_x, p_y, 1));
end $$;

create function public.place_custom_decor(p_room uuid, p_item uuid, p_x double precision, p_y double precision, p_scale double precision)
returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  r rooms := app.decor_room_to_change(p_room, v_me);
  i room_decor_items;
  v_scale float8;
begin
  select * into i from room_decor_items where room_id = r.id and id = p_item and deleted_at is null;
  if i.id is null then raise exception 'not_found'; end if;
  perform app.decor_spot(p_x, p_y);
  v_scale := app.decor_scale(i, p_scale);
  perform app.decor_room_has_space(r.id);
  perform app.decor_off_the_desks(r, i.width, 'floor', p_x, p_y);
  return app.decor_json(app.decor_place(r.id, v_me, null, i.id, p_x, p_y, v_scale));
end $$;

-- The width and anchor of what a placed thing shows.
create function app.decor_shape(d public.room_decor, out width float8, out anchor text) language plpgsql stable set search_path = '' as $$
begin
  if d.custom_item_id is not null then
    select i.width, 'floor' into width, anchor from public.room_decor_items i where i.room_id = d.room_id and i.id = d.custom_item_id;
  else
    select c.width, c.anchor into width, anchor from app.decor_catalogue c where c.key = d.item_key;
  end if;
  -- A thing the catalogue no longer carries still moves, as wide as the widest.
  width := coalesce(width, 1);
  anchor := coalesce(anchor, 'floor');
end $$;

create function public.move_decor(p_id uuid, p_x double precision, p_y double precision) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  d room_decor := app.decor_to_change(p_id, app.uid());
  s record := app.decor_shape(d);
begin
  perform app.decor_spot(p_x, p_y);
  perform app.decor_off_the_desks((select r from rooms r where r.id = d.room_id), s.width, s.anchor, p_x, p_y);
  update room_decor set x = p_x, y = p_y where id = d.id returning * into d;
  return app.decor_json(d);
end $$;

create function public.update_custom_decor(p_id uuid, p_x double precision, p_y double precision, p_scale double precision) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  d room_decor := app.decor_to_change(p_id, app.uid());
  i room_decor_items;
  v_scale float8;
begin
  if d.custom_item_id is null then raise exception 'invalid_input' using detail = 'only drawn items are resized'; end if;
  select * into i from room_decor_items where room_id = d.room_id and id = d.custom_item_id;
  perform app.decor_spot(p_x, p_y);
  v_scale := app.decor_scale(i, p_scale);
  perform app.decor_off_the_desks((select r from rooms r where r.id = d.room_id), i.width, 'floor', p_x, p_y);
  update room_decor set x = p_x, y = p_y, scale = v_scale where id = d.id returning * into d;
  return app.decor_json(d);
end $$;

create function public.remove_decor(p_id uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare d room_decor := app.decor_to_change(p_id, app.uid());
begin
  update room_decor set removed_at = app.now() where id = d.id;
end $$;

-- A drawn item goes with every place it stands in; whoever made it may delete it too.
create function public.delete_custom_item(p_item uuid) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  i room_decor_items;
  r rooms;
begin
  if p_item is null then raise exception 'invalid_input' using detail = 'p_item is required'; end if;
  select * into i from room_decor_items where id = p_item and deleted_at is null;
  if i.id is null or not app.is_member(i.room_id, v_me) then raise exception 'not_found'; end if;
  select * into r from rooms where id = i.room_id for update;
  if r.started_by is distinct from v_me and i.created_by is distinct from v_me then raise exception 'not_room_starter'; end if;
  update room_decor set removed_at = app.now() where room_id = i.room_id and custom_item_id = i.id and removed_at is null;
  update room_decor_items set deleted_at = app.now() where id = i.id;
end $$;

revoke execute on all functions in schema public from public;
grant execute on all functions in schema public to anon, authenticated, service_role;
