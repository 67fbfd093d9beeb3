// The profile page's reads: its numbers (with "Try again"), the user's own
// profile row and pet (failures left unshown), and a person's history days.

import { useCallback, useEffect, useState } from "react";
import type { Row } from "../../../client/contract";
import { useServices } from "../../root/services";
import { daysSet } from "../tasks/taskDays";
import { readProfileStats, type ProfileStats } from "./profileStats";

/** How far back a person's history goes on their card. */
export const PERSON_HISTORY_DAYS = 30;

export function useProfileStats(): { data: ProfileStats | null; failed: boolean; retry: () => void } {
  const { workroom } = useServices();
  const [data, setData] = useState<ProfileStats | null>(null);
  const [failed, setFailed] = useState(false);
  const [attempt, setAttempt] = useState(0);
  useEffect(() => {
    let live = true;
    workroom.profileStats().then(
      (answer) => {
        if (live) setData(readProfileStats(answer));
      },
      () => {
        if (live) setFailed(true);
      },
    );
    return () => {
      live = false;
    };
  }, [workroom, attempt]);
  const retry = useCallback(() => {
    setData(null);
    setFailed(false);
    setAttempt((n) => n + 1);
  }, []);
  return { data, failed, retry };
}

export interface OwnProfile {
  name: string;
  profession: string;
  coverTheme: string | null;
  pet: string | null;
}

const textOf = (v: unknown) => (typeof v === "string" ? v : "");

/** The user's profile row and pet; what fails to load is simply not shown. */
export function useOwnProfile(userId: string | null): OwnProfile | null {
  const { workroom } = useServices();
  const [profile, setProfile] = useState<OwnProfile | null>(null);
  useEffect(() => {
    if (!userId) return;
    let live = true;
    const quiet = <T>(read: Promise<T>) => read.catch(() => null);
    void Promise.all([quiet(workroom.myProfile()), quiet(workroom.workroomProfile(userId))]).then(([row, extras]) => {
      if (!live) return;
      const me: Row = row ?? {};
      setProfile({
        name: textOf(me.name).trim(),
        profession: textOf(me.profession).trim(),
        coverTheme: textOf(me.cover_theme) || null,
        pet: extras?.pet ?? null,
      });
    });
    return () => {
      live = false;
    };
  }, [workroom, userId]);
  return profile;
}

/**
 * The days a person sat in the last 30 days, as the finished-task day rules
 * count them (today included when they are seated now).
 */
export function usePersonHistoryDays(
  userId: string,
  today: string,
  seated: boolean,
): { days: Set<string>; known: boolean; failed: boolean; retry: () => void } {
  const { backend } = useServices();
  const [entries, setEntries] = useState<{ day: string }[] | null>(null);
  const [failed, setFailed] = useState(false);
  const [attempt, setAttempt] = useState(0);
  useEffect(() => {
    let live = true;
    setFailed(false);
    backend.personHistory(userId, PERSON_HISTORY_DAYS).then(
      (history) => {
        if (live) setEntries(history.flatMap((d) => (d.day ? [{ day: d.day }] : [])));
      },
      () => {
        if (live) setFailed(true);
      },
    );
    return () => {
      live = false;
    };
  }, [backend, userId, attempt]);
  const retry = useCallback(() => setAttempt((n) => n + 1), []);
  return { days: daysSet(entries ?? [], today, seated), known: entries !== null, failed, retry };
}
