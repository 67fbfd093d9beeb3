-- Demo data for local development: the Greenhouse room with Dana (the demo
-- account), Maya, Leo and Sam, and two public rooms a new person can find
-- while onboarding. Times are relative to the moment of seeding.
-- demo@rarederuza.test signs in with the password demo-password or an
-- e-mail code; the others with a code.

insert into auth.users (id, email, encrypted_password, email_confirmed_at, created_at, updated_at) values
  ('00000000-0000-4000-8000-000000000001', 'demo@rarederuza.test', extensions.crypt('demo-password', extensions.gen_salt('bf')), app.now(), app.now(), app.now()),
  ('00000000-0000-4000-8000-000000000002', 'maya@rarederuza.test', null, app.now(), app.now(), app.now()),
  ('00000000-0000-4000-8000-000000000003', 'leo@rarederuza.test', null, app.now(), app.now(), app.now()),
  ('00000000-0000-4000-8000-000000000004', 'sam@rarederuza.test', null, app.now(), app.now(), app.now());

insert into auth.identities (user_id, provider, provider_id, email, identity_data)
select id, 'email', id::text, email, jsonb_build_object('sub', id, 'email', email, 'email_verified', true)
from auth.users where email like '%@rarederuza.test';

insert into public.rooms (id, name, theme, seat_count, started_by, invite_code) values
  ('10000000-0000-4000-8000-000000000001', 'The Greenhouse', 'greenhouse', 5, '00000000-0000-4000-8000-000000000002', 'GRN4ZX');

insert into public.room_members (room_id, user_id, seat) values
  ('10000000-0000-4000-8000-000000000001', '00000000-0000-4000-8000-000000000002', 0),
  ('10000000-0000-4000-8000-000000000001', '00000000-0000-4000-8000-000000000003', 1),
  ('10000000-0000-4000-8000-000000000001', '00000000-0000-4000-8000-000000000004', 2),
  ('10000000-0000-4000-8000-000000000001', '00000000-0000-4000-8000-000000000001', 3);

update public.profiles p set name = v.name, profession = v.profession, work_line = v.work_line, avatar_id = v.avatar_id,
  pet = v.pet, pet_name = v.pet_name, time_zone = v.time_zone, struggles = jsonb_build_array(v.struggle),
  terms_accepted_at = app.now() - v.since, legal_version = 2, onboarded_at = app.now() - v.since,
  active_room_id = '10000000-0000-4000-8000-000000000001'
from (values
  ('00000000-0000-4000-8000-000000000001'::uuid, 'Dana', 'Designer', 'Drawing the new onboarding', 4, 'cat', 'Miso', 'Europe/Berlin', 'alone', interval '30 days'),
  ('00000000-0000-4000-8000-000000000002'::uuid, 'Maya', 'Developer', null, 2, 'dog', 'Biscuit', 'Europe/London', 'start', interval '20 days'),
  ('00000000-0000-4000-8000-000000000003'::uuid, 'Leo', 'Writer', null, 10, null, null, 'America/New_York', 'stuck', interval '10 days'),
  ('00000000-0000-4000-8000-000000000004'::uuid, 'Sam', 'Student', null, 8, 'hamster', 'Nib', 'Asia/Tokyo', 'phone', interval '5 days')
) as v(id, name, profession, work_line, avatar_id, pet, pet_name, time_zone, struggle, since)
where p.id = v.id;

update public.profiles set build_style = 'f-ponytail', build_skin = 'tan', build_hair = 'black', build_eye = 'brown'
where id = '00000000-0000-4000-8000-000000000002';

-- Maya at her desk, Leo stepped away; people with no app running stay put.
insert into public.visits (room_id, user_id, status, pose, joined_at, away_since) values
  ('10000000-0000-4000-8000-000000000001', '00000000-0000-4000-8000-000000000002', 'seated', 'working', app.now() - interval '40 minutes', null),
  ('10000000-0000-4000-8000-000000000001', '00000000-0000-4000-8000-000000000003', 'away', 'working', app.now() - interval '90 minutes', app.now() - interval '5 minutes');

insert into public.check_ins (room_id, user_id, day, working_on, created_at, updated_at) values
  ('10000000-0000-4000-8000-000000000001', '00000000-0000-4000-8000-000000000002', app.today('00000000-0000-4000-8000-000000000002'),
   'Fixing the login bug', app.now() - interval '40 minutes', app.now() - interval '40 minutes'),
  ('10000000-0000-4000-8000-000000000001', '00000000-0000-4000-8000-000000000003', app.today('00000000-0000-4000-8000-000000000003'),
   'Chapter three', app.now() - interval '90 minutes', app.now() - interval '90 minutes');

insert into public.messages (room_id, author_id, kind, body, created_at) values
  ('10000000-0000-4000-8000-000000000001', '00000000-0000-4000-8000-000000000002', 'chat', 'Morning! Today I''m working on the login bug', app.now() - interval '39 minutes'),
  ('10000000-0000-4000-8000-000000000001', '00000000-0000-4000-8000-000000000003', 'chat', 'Coffee first, then chapter three', app.now() - interval '30 minutes');

-- Two listed rooms: Ines's lets anyone sit down, Ravi's asks him first.
insert into auth.users (id, email, encrypted_password, email_confirmed_at, created_at, updated_at) values
  ('00000000-0000-4000-8000-000000000005', 'ines@rarederuza.test', null, app.now(), app.now(), app.now()),
  ('00000000-0000-4000-8000-000000000006', 'ravi@rarederuza.test', null, app.now(), app.now(), app.now());

insert into auth.identities (user_id, provider, provider_id, email, identity_data)
select id, 'email', id::text, email, jsonb_build_object('sub', id, 'email', email, 'email_verified', true)
from auth.users where email in ('ines@rarederuza.test', 'ravi@rarederuza.test');

insert into public.rooms (id, name, theme, seat_count, started_by, invite_code, visibility, approve_requests, about) values
  ('10000000-0000-4000-8000-000000000002', 'Morning Pages', 'sky_cafe', 5, '00000000-0000-4000-8000-000000000005', 'PGS7KM',
   'public', false, 'Writers who start early. Drop in and write.'),
  ('10000000-0000-4000-8000-000000000003', 'Founders Table', 'nyc_highrise', 5, '00000000-0000-4000-8000-000000000006', 'FND9QP',
   'public', true, 'People building a company. Ask Ravi to sit with us.');

insert into public.room_members (room_id, user_id, seat) values
  ('10000000-0000-4000-8000-000000000002', '00000000-0000-4000-8000-000000000005', 0),
  ('10000000-0000-4000-8000-000000000003', '00000000-0000-4000-8000-000000000006', 0);

update public.profiles p set name = v.name, profession = v.profession, avatar_id = v.avatar_id, time_zone = v.time_zone,
  struggles = jsonb_build_array(v.struggle), terms_accepted_at = app.now() - interval '60 days', legal_version = 2,
  onboarded_at = app.now() - interval '60 days', active_room_id = v.room
from (values
  ('00000000-0000-4000-8000-000000000005'::uuid, 'Ines', 'Writer', 12, 'Europe/Lisbon', 'steady', '10000000-0000-4000-8000-000000000002'::uuid),
  ('00000000-0000-4000-8000-000000000006'::uuid, 'Ravi', 'Founder', 5, 'Asia/Kolkata', 'meet', '10000000-0000-4000-8000-000000000003'::uuid)
) as v(id, name, profession, avatar_id, time_zone, struggle, room)
where p.id = v.id;

insert into public.app_versions (platform, min_version, latest_version, store_url) values
  ('linux', '0.1.0', '0.1.7', null),
  ('macos', '0.1.0', '0.1.7', null);

-- Maya decorated the Greenhouse: catalogue things clear of its five desks,
-- and a lamp drawn for the room, whose pictures are in the "room-decor"
-- storage under its id (drawn by web/art/roomDecorBucket.ts).
insert into public.room_decor_items (room_id, id, name, idea, width, width_px, height_px, created_by, created_at) values
  ('10000000-0000-4000-8000-000000000001', '30000000-0000-4000-8000-000000000001', 'Cat lava lamp',
   'a lava lamp shaped like a cat', 0.4, 240, 300, '00000000-0000-4000-8000-000000000002', app.now() - interval '2 days');

insert into public.room_decor (room_id, item_key, custom_item_id, x, y, z, scale, placed_by, placed_at) values
  ('10000000-0000-4000-8000-000000000001', 'ficus', null, 0.07, 0.25, 1, 1, '00000000-0000-4000-8000-000000000002', app.now() - interval '2 days'),
  ('10000000-0000-4000-8000-000000000001', 'whiteboard', null, 0.29, 0.03, 2, 1, '00000000-0000-4000-8000-000000000002', app.now() - interval '2 days'),
  ('10000000-0000-4000-8000-000000000001', 'floor_lamp', null, 0.5, 0.12, 3, 1, '00000000-0000-4000-8000-000000000002', app.now() - interval '2 days'),
  ('10000000-0000-4000-8000-000000000001', 'greenhouse__potting_table', null, 0.7, 0.35, 4, 1, '00000000-0000-4000-8000-000000000002', app.now() - interval '2 days'),
  ('10000000-0000-4000-8000-000000000001', 'beanbag', null, 0.93, 0.75, 5, 1, '00000000-0000-4000-8000-000000000002', app.now() - interval '1 day'),
  ('10000000-0000-4000-8000-000000000001', 'greenhouse__terrarium', null, 0.62, 0.9, 6, 1, '00000000-0000-4000-8000-000000000002', app.now() - interval '1 day'),
  ('10000000-0000-4000-8000-000000000001', null, '30000000-0000-4000-8000-000000000001', 0.3, 0.8, 7, 1.2, '00000000-0000-4000-8000-000000000002', app.now() - interval '1 day');

-- Gil has an account but no room yet, and shares none with Dana: the one
-- a friend invite from her is for.
insert into auth.users (id, email, encrypted_password, email_confirmed_at, created_at, updated_at) values
  ('00000000-0000-4000-8000-000000000007', 'guest@rarederuza.test', null, app.now(), app.now(), app.now());

insert into auth.identities (user_id, provider, provider_id, email, identity_data)
select id, 'email', id::text, email, jsonb_build_object('sub', id, 'email', email, 'email_verified', true)
from auth.users where email = 'guest@rarederuza.test';

update public.profiles set name = 'Gil', profession = 'Illustrator', avatar_id = 9, time_zone = 'Europe/Berlin',
  struggles = '["alone"]'::jsonb, terms_accepted_at = app.now() - interval '3 days', legal_version = 2,
  onboarded_at = app.now() - interval '3 days'
where id = '00000000-0000-4000-8000-000000000007';

-- Gems to try the makers with: Dana has 180, Maya 120.
insert into public.gem_ledger (user_id, delta, kind, note, created_at) values
  ('00000000-0000-4000-8000-000000000001', 180, 'adjustment', 'Welcome gems', app.now() - interval '30 days'),
  ('00000000-0000-4000-8000-000000000002', 120, 'adjustment', 'Welcome gems', app.now() - interval '20 days');
