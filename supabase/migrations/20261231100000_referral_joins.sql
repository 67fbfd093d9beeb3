-- Who joined through a person's invite link, for the "Invite a friend"
-- card's joined line and the faces beside it.
--
-- A person joins through at most one link, never their own. The gems a join
-- has earned the referrer are kept on its row by whoever credits them, so the
-- card's sum says what was really paid. The table is closed to direct reads
-- and writes: my_referral shows the referrer their own joins, with the name
-- and look of each (they need not share a room, so get_looks would not
-- answer for them).

create table public.referral_joins (
  user_id uuid primary key references auth.users (id) on delete cascade,
  referrer_id uuid not null references auth.users (id) on delete cascade,
  joined_at timestamptz not null default app.now(),
  gems_earned int not null default 0 check (gems_earned >= 0),
  check (referrer_id <> user_id)
);
create index referral_joins_referrer on public.referral_joins (referrer_id, joined_at desc);

alter table public.referral_joins enable row level security;
revoke all on public.referral_joins from anon, authenticated;

create or replace function public.my_referral() returns jsonb language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_code text;
  v_count int;
  v_gems int;
  v_joined jsonb;
begin
  select code into v_code from referrals where user_id = v_me;
  while v_code is null loop
    v_code := app.random_code(8);
    insert into referrals (user_id, code, created_at) values (v_me, v_code, app.now()) on conflict do nothing;
    select code into v_code from referrals where user_id = v_me;
  end loop;
  select count(*), coalesce(sum(gems_earned), 0) into v_count, v_gems from referral_joins where referrer_id = v_me;
  -- The four newest, for the faces; the count covers everyone.
  select coalesce(jsonb_agg(f.face order by f.joined_at desc, f.user_id), '[]'::jsonb) into v_joined
  from (
    select j.joined_at, j.user_id, jsonb_build_object('user_id', j.user_id, 'name', nullif(btrim(p.name), ''),
        'avatar_id', p.avatar_id, 'gender', p.gender, 'hair', p.hair, 'hair_colour', p.hair_colour, 'facial', p.facial,
        'accessory', p.accessory, 'skin', p.skin, 'outfit', p.outfit, 'build_style', p.build_style,
        'build_skin', p.build_skin, 'build_hair', p.build_hair, 'build_eye', p.build_eye) as face
    from referral_joins j left join profiles p on p.id = j.user_id
    where j.referrer_id = v_me
    order by j.joined_at desc, j.user_id
    limit 4
  ) f;
  return jsonb_build_array(jsonb_build_object('code', v_code, 'invite_url', app.site_url() || '/r/' || v_code,
    'joined_count', v_count, 'gems_earned', v_gems, 'joined', v_joined));
end $$;
