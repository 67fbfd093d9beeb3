-- Who the user sat in a room with lately: one row per person and room, with
-- when they last overlapped there (an open visit counts up to now), whether
-- the person is at a desk now and their pose. People the user hid are left
-- out; so is the user.

create function public.get_recent_people(p_days int default 7) returns jsonb
language plpgsql stable security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  v_days int := coalesce(p_days, 7);
begin
  if v_days < 1 or v_days > 30 then raise exception 'invalid_input' using detail = 'p_days is out of range'; end if;
  return coalesce((select jsonb_agg(jsonb_build_object(
      'user_id', t.user_id, 'name', coalesce(p.name, ''), 'avatar_id', p.avatar_id,
      'room_id', t.room_id, 'room_name', r.name, 'here', v.id is not null,
      'last_together_at', t.last_at, 'pose', v.pose)
      order by t.last_at desc, t.user_id, t.room_id)
    from (
      select b.user_id, a.room_id,
             max(least(coalesce(a.ended_at, app.now()), coalesce(b.ended_at, app.now()))) as last_at
      from visits a
      join visits b on b.room_id = a.room_id and b.user_id <> a.user_id
      where a.user_id = v_me
        and a.joined_at < coalesce(b.ended_at, app.now())
        and b.joined_at < coalesce(a.ended_at, app.now())
        and least(coalesce(a.ended_at, app.now()), coalesce(b.ended_at, app.now())) > app.now() - make_interval(days => v_days)
        and not app.hides(v_me, b.user_id)
      group by b.user_id, a.room_id
    ) t
    join rooms r on r.id = t.room_id
    left join profiles p on p.id = t.user_id
    left join lateral (select x.id, x.pose from visits x
                       where x.user_id = t.user_id and x.ended_at is null and app.is_present(x)
                       order by x.joined_at desc limit 1) v on true), '[]'::jsonb);
end $$;

revoke all on function public.get_recent_people(int) from public, anon;
grant execute on function public.get_recent_people(int) to authenticated, service_role;
