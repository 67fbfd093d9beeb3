-- The local backend's own bookkeeping, applied after the migrations: when
-- a ready data directory was seeded, and how to bring its times up to now.

create schema local_backend;

create table local_backend.seed_state (
  seed text not null,
  seeded_at timestamptz not null
);

-- A seed's times were written relative to the moment of seeding. The plan
-- moves every time forward by the time since ($1), and every day column of
-- a person by the days their own calendar moved (from $3 to $2), so the data
-- reads as if seeded now. It is worked out once, when the data directory is
-- made, so that a start only runs it.
create table local_backend.rebase_plan (statement text not null);

create function local_backend.plan_rebase() returns void language plpgsql as $$
declare
  c record;
  v_rows boolean;
begin
  delete from local_backend.rebase_plan;
  for c in
    select col.table_schema, col.table_name, string_agg(format('%1$I = %1$I + $1', col.column_name), ', ') as sets
    from information_schema.columns col
    join information_schema.tables tab on tab.table_schema = col.table_schema and tab.table_name = col.table_name
    where tab.table_type = 'BASE TABLE' and col.table_schema in ('public', 'auth')
      and col.data_type = 'timestamp with time zone' and col.is_generated = 'NEVER'
    group by col.table_schema, col.table_name
  loop
    -- A table the seed left empty stays empty until the backend runs.
    execute format('select exists (select 1 from %I.%I)', c.table_schema, c.table_name) into v_rows;
    continue when not v_rows;
    insert into local_backend.rebase_plan values (format('update %I.%I set %s', c.table_schema, c.table_name, c.sets));
  end loop;
  for c in
    select col.table_name, col.column_name from information_schema.columns col
    where col.table_schema = 'public' and col.data_type = 'date'
      and exists (select 1 from information_schema.columns u
                  where u.table_schema = 'public' and u.table_name = col.table_name and u.column_name = 'user_id')
  loop
    execute format('select exists (select 1 from public.%I)', c.table_name) into v_rows;
    continue when not v_rows;
    insert into local_backend.rebase_plan values (format(
      'update public.%1$I t set %2$I = t.%2$I + (($2 at time zone z.zone)::date - ($3 at time zone z.zone)::date) '
      'from (select p.id, coalesce(p.time_zone, ''UTC'') as zone from public.profiles p) z where z.id = t.user_id',
      c.table_name, c.column_name));
  end loop;
end $$;

create function local_backend.rebase(p_to timestamptz) returns void language plpgsql as $$
declare
  v_from timestamptz := (select seeded_at from local_backend.seed_state limit 1);
  s text;
begin
  if v_from is null or v_from = p_to then return; end if;
  for s in select statement from local_backend.rebase_plan loop
    execute s using p_to - v_from, p_to, v_from;
  end loop;
  update local_backend.seed_state set seeded_at = p_to;
end $$;
