-- The profile's links and pet as room-mates meet them: a room-mate's card
-- shows the links and opens them, so the backend holds them to the same
-- form the profile page writes (at most three https addresses of 12 to 200
-- characters, a host of letters, digits and hyphens with no "@", no white
-- space, backslash or control character, no trailing slash, no repeats),
-- whatever client sends them. The dragon is only taken by someone who has
-- unlocked it or already has it. And the cover can be cleared again, which
-- puts the room's own scene back behind the person.

create or replace function app.is_profile_link(p_link jsonb) returns boolean language sql immutable set search_path = '' as $$
  select jsonb_typeof(p_link) = 'string'
    and char_length(p_link #>> '{}') between 12 and 200
    and (p_link #>> '{}') ~ '^https://([a-z0-9-]+\.)+[a-z]{2,}(:[0-9]{1,5})?([/?#][^[:space:][:cntrl:]\\]*)?$'
    and right(p_link #>> '{}', 1) <> '/'
$$;

create or replace function app.check_profile_links(p_links jsonb) returns void language plpgsql immutable set search_path = '' as $$
begin
  if jsonb_typeof(p_links) <> 'array' then
    raise exception 'invalid_input' using detail = 'p_links must be a list';
  end if;
  if jsonb_array_length(p_links) > 3 then
    raise exception 'invalid_input' using detail = 'at most 3 links';
  end if;
  if exists (select 1 from jsonb_array_elements(p_links) l where not app.is_profile_link(l)) then
    raise exception 'invalid_input' using detail = 'a link is not an https address';
  end if;
  if (select count(distinct l) from jsonb_array_elements(p_links) l) <> jsonb_array_length(p_links) then
    raise exception 'invalid_input' using detail = 'a link is there twice';
  end if;
end $$;

create or replace function public.update_profile(
  p_name text default null, p_profession text default null, p_work_line text default null, p_avatar_id int default null,
  p_pet text default null, p_pet_name text default null, p_time_zone text default null, p_links jsonb default null
) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  p profiles := app.require_profile(app.uid());
  v_zone text;
  v_pet text;
begin
  if p_avatar_id is not null and (p_avatar_id < 1 or p_avatar_id > 12) then
    raise exception 'invalid_input' using detail = 'p_avatar_id is out of range';
  end if;
  if p_pet is not null then
    v_pet := app.text_arg(p_pet, 'p_pet');
    if v_pet not in ('cat', 'dog', 'hamster', 'dragon') then raise exception 'invalid_input' using detail = 'unknown pet'; end if;
    if v_pet = 'dragon' and p.pet is distinct from 'dragon' and not coalesce(p.pet_unlocks, '[]'::jsonb) ? 'dragon' then
      raise exception 'invalid_input' using detail = 'the dragon is not unlocked';
    end if;
  end if;
  if p_time_zone is not null then
    v_zone := app.text_arg(p_time_zone, 'p_time_zone');
    if not app.is_time_zone(v_zone) then raise exception 'invalid_input' using detail = 'unknown time zone'; end if;
  end if;
  if p_links is not null and jsonb_typeof(p_links) <> 'null' then
    perform app.check_profile_links(p_links);
  end if;
  update profiles set
    name = case when p_name is not null then app.text_arg(p_name, 'p_name', p_max => 30) else name end,
    profession = case when p_profession is not null then app.text_arg(p_profession, 'p_profession', p_max => 60) else profession end,
    work_line = case when p_work_line is not null then nullif(app.text_arg(p_work_line, 'p_work_line', p_max => 60), '') else work_line end,
    avatar_id = coalesce(p_avatar_id, avatar_id),
    pet = coalesce(v_pet, pet),
    pet_name = case when p_pet_name is not null then nullif(app.text_arg(p_pet_name, 'p_pet_name', p_max => 24), '') else pet_name end,
    time_zone = coalesce(v_zone, time_zone),
    links = case when p_links is not null and jsonb_typeof(p_links) <> 'null' then p_links else links end
  where id = p.id;
end $$;

-- No theme (null or blank) clears the cover.
create or replace function public.set_cover_theme(p_theme text) returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare v_theme text := case when coalesce(btrim(p_theme), '') = '' then null else app.one_of(p_theme, 'p_theme', app.room_themes()) end;
begin
  perform app.require_profile(app.uid());
  update profiles set cover_theme = v_theme where id = app.uid();
end $$;
