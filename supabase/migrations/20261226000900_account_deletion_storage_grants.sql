-- Deleting an account, the storage buckets with their policies, and who may
-- call what.

-- Called by the delete-account function with the person's own token: their
-- rooms hear that they left, then the account goes and everything that
-- names it with it.
create function public.delete_account() returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  v_me uuid := app.uid();
  m record;
begin
  perform app.end_visits_of(v_me);
  for m in delete from room_members where user_id = v_me returning room_id loop
    perform realtime.send(jsonb_build_object('user_id', v_me), 'member_left', 'room:' || m.room_id, true);
  end loop;
  delete from auth.users where id = v_me;
end $$;

insert into storage.buckets (id, name, public) values
  ('characters', 'characters', true),
  ('pets', 'pets', true),
  ('room-art', 'room-art', true),
  ('decor', 'decor', true),
  ('room-decor', 'room-decor', true),
  ('music', 'music', true),
  ('gen-work', 'gen-work', false)
on conflict (id) do nothing;

-- Public buckets are written by the service only; in the private drawing
-- bucket a person reads and writes inside their own folder.
create policy "people read their own drawing work" on storage.objects
  for select to authenticated using (bucket_id = 'gen-work' and (storage.foldername(name))[1] = auth.uid()::text);
create policy "people upload their own drawing work" on storage.objects
  for insert to authenticated with check (bucket_id = 'gen-work' and (storage.foldername(name))[1] = auth.uid()::text);
create policy "people replace their own drawing work" on storage.objects
  for update to authenticated using (bucket_id = 'gen-work' and (storage.foldername(name))[1] = auth.uid()::text);

-- Procedures are the API: the API roles call them. Those that need a person
-- refuse an anonymous caller with "not authenticated" (app.uid()), which the
-- app reads as an ended session; before sign-in only the update gate and
-- what an invite link needs answer anything.
revoke execute on all functions in schema public from public;
grant execute on all functions in schema public to anon, authenticated, service_role;
