-- The drawing service tells how far a drawing has got: how many parts it is
-- drawn in (the check, the main picture, then each extra picture) and how
-- many of them are done. Only the service reports; the person reads the
-- counts on their own job row and its feed, like every other field of it.

create function public.gen_service_parts(p_job uuid, p_redraws int, p_done int, p_total int)
returns void language plpgsql security definer set search_path = public, app, pg_temp as $$
declare j gen_jobs;
begin
  if p_total is null or p_total not between 1 and 20 or p_done is null or p_done not between 0 and p_total then
    raise exception 'invalid_input' using detail = 'p_done must lie between 0 and p_total, and p_total between 1 and 20';
  end if;
  select * into j from gen_jobs where id = p_job for update;
  -- A report of an earlier drawing, or of a job no longer drawing, changes nothing.
  if j.id is null or j.redraws <> p_redraws or j.status not in ('checking', 'drawing') then return; end if;
  update gen_jobs set
    parts_done = case when parts_total = p_total then greatest(parts_done, p_done) else p_done end,
    parts_total = p_total,
    -- Watchers tell readings apart by updated_at, so every report moves it.
    updated_at = greatest(app.now(), updated_at + interval '1 millisecond')
  where id = j.id;
end $$;

revoke execute on function public.gen_service_parts(uuid, int, int, int) from public, anon, authenticated;
grant execute on function public.gen_service_parts(uuid, int, int, int) to service_role;

-- A redraw is drawn part by part again, from its check.
create or replace function public.gen_job_redraw(p_job uuid, p_key text) returns jsonb
language plpgsql security definer set search_path = public, app, pg_temp as $$
declare
  j gen_jobs := app.own_job(p_job);
  v_product text := app.gen_product(j.kind);
  v_cost int := app.gem_cost(v_product, true);
  v_key text := app.text_arg(p_key, 'key', 1, 100);
begin
  -- The same key again is the same redraw: it is neither charged nor drawn twice.
  if exists (select 1 from gem_ledger where job_id = j.id and kind = 'redraw_spend' and key = v_key) then
    return jsonb_build_object('id', j.id, 'user_id', j.user_id, 'kind', j.kind, 'input', j.input, 'photo_path', j.photo_path,
      'redraws', j.redraws, 'repeated', true);
  end if;
  if j.status <> 'preview' then raise exception 'hold_not_open'; end if;
  if j.redraws >= (select max_redraws from gem_products where product = v_product) then raise exception 'max_redraws'; end if;
  if app.gem_sum(j.user_id) < v_cost then raise exception 'insufficient_gems'; end if;
  insert into gem_ledger (user_id, delta, kind, product, job_id, key) values (j.user_id, -v_cost, 'redraw_spend', v_product, j.id, v_key);
  update gen_jobs set redraws = redraws + 1, status = 'drawing', step = 'draw', step_index = 1, draft = null,
    parts_done = case when parts_total is not null then 0 end,
    due_at = app.now() + interval '3 seconds', updated_at = app.now()
  where id = j.id returning * into j;
  return jsonb_build_object('id', j.id, 'user_id', j.user_id, 'kind', j.kind, 'input', j.input, 'photo_path', j.photo_path, 'redraws', j.redraws);
end $$;
