// The user's own page: their character in a scene, their name, profession
// and local time, four numbers for the week, the rooms they were in lately
// and the people they worked with.

import { useEffect, useState } from "react";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { roomThumb } from "../../../shared/roomPictures";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { Card, List, ListRow } from "../../../ui/Card";
import { SectionHeader } from "../../../ui/Layout";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import { timeTogether } from "../../people/visitHistory";
import { ProfileHero } from "./ProfileHero";
import type { ProfileStats } from "./profileStats";
import { PROFILE_TEXTS } from "./profileTexts";
import { compactClock, identityLine, profileScene } from "./profileView";
import { useOwnProfile, useProfileStats } from "./useProfileData";
import "./profile.css";

/** The page's clock moves once a minute. */
export const PROFILE_CLOCK_MS = 60_000;

export interface ProfilePageProps {
  /** Opens the settings, where the character and the scene are edited. */
  onSettings: () => void;
  /** The time zone the clock shows; the device's by default. */
  zone?: string;
}

function useMinuteClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), PROFILE_CLOCK_MS);
    return () => clearInterval(timer);
  }, []);
  return now;
}

export function ProfilePage({ onSettings, zone }: ProfilePageProps) {
  const me = useSnapshotSlice((s) => s.me);
  const roomTheme = useSnapshotSlice((s) => s.room?.theme ?? null);
  const profile = useOwnProfile(me?.userId ?? null);
  const stats = useProfileStats();
  const now = useMinuteClock();
  if (!me) return null;
  const name = profile?.name || me.name;
  return (
    <div className="profile-page">
      <ProfileHero
        look={me.look}
        avatarId={me.avatarId ?? 1}
        scene={profileScene(profile?.coverTheme, roomTheme)}
        pet={profile?.pet ?? null}
        busy={false}
        onShowCharacter={onSettings}
        onChangeScene={onSettings}
      />
      <header className="profile-identity">
        <h1 className="profile-name">{name}</h1>
        <p className="profile-line">{identityLine(profile?.profession, compactClock(now, zone))}</p>
      </header>
      <section aria-labelledby="profile-week-title">
        <div id="profile-week-title">
          <SectionHeader title={PROFILE_TEXTS.thisWeek} />
        </div>
        <WeekTiles stats={stats.data} />
        {stats.failed && <InlineError onRetry={stats.retry}>{PROFILE_TEXTS.statsFailed}</InlineError>}
      </section>
      <div className="profile-columns">
        <section aria-labelledby="profile-rooms-title">
          <div id="profile-rooms-title">
            <SectionHeader title={PROFILE_TEXTS.recentRooms} />
          </div>
          <RecentRooms stats={stats.data} failed={stats.failed} />
        </section>
        <section aria-labelledby="profile-people-title">
          <div id="profile-people-title">
            <SectionHeader title={PROFILE_TEXTS.workedWith} />
          </div>
          <WorkedWithList stats={stats.data} failed={stats.failed} />
        </section>
      </div>
    </div>
  );
}

function WeekTiles({ stats }: { stats: ProfileStats | null }) {
  const tiles = [
    { label: PROFILE_TEXTS.helped, value: stats?.helped },
    { label: PROFILE_TEXTS.doneWeek, value: stats?.doneWeek },
    { label: PROFILE_TEXTS.cheers, value: stats?.cheers, icon: "🎉" },
    { label: PROFILE_TEXTS.streak, value: stats?.streak },
  ];
  return (
    <ul className="profile-tiles">
      {tiles.map((tile) => (
        <li key={tile.label} className="profile-tile">
          <span className="profile-tile-number">{tile.value ?? PROFILE_TEXTS.notKnown}</span>
          <span className="profile-tile-label">
            {tile.icon && <span aria-hidden="true">{tile.icon} </span>}
            {tile.label}
          </span>
        </li>
      ))}
    </ul>
  );
}

function Loading() {
  return (
    <div className="profile-loading" role="status" aria-label={PROFILE_TEXTS.loading}>
      <span className="profile-muted">{PROFILE_TEXTS.loading}</span>
      <Skeleton shape="block" height={48} />
      <Skeleton shape="block" height={48} />
    </div>
  );
}

function RecentRooms({ stats, failed }: { stats: ProfileStats | null; failed: boolean }) {
  if (!stats) return failed ? null : <Loading />;
  if (stats.rooms.length === 0) return <p className="profile-muted">{PROFILE_TEXTS.noRooms}</p>;
  return (
    <Card padding="none">
      <List label={PROFILE_TEXTS.recentRooms}>
        {stats.rooms.map((room) => {
          const thumb = roomThumb(room.theme);
          return (
            <ListRow
              key={room.id}
              leading={
                thumb ? (
                  <img className="profile-room-thumb" src={thumb} alt="" draggable={false} />
                ) : (
                  <span className="profile-room-thumb profile-room-thumb--blank" aria-hidden="true" />
                )
              }
              title={room.name}
              subtitle={room.here > 0 ? PROFILE_TEXTS.hereNow(room.here) : PROFILE_TEXTS.nobodyHere}
            />
          );
        })}
      </List>
    </Card>
  );
}

function WorkedWithList({ stats, failed }: { stats: ProfileStats | null; failed: boolean }) {
  if (!stats) return failed ? null : <Loading />;
  if (stats.people.length === 0) return <p className="profile-muted">{PROFILE_TEXTS.nobodyYet}</p>;
  return (
    <Card padding="none">
      <List label={PROFILE_TEXTS.workedWith}>
        {stats.people.map((person) => (
          <ListRow
            key={person.userId || person.name}
            leading={
              <CharacterImage
                kind="head"
                look={null}
                avatarId={person.avatarId}
                name={person.name}
                className="profile-person-head"
              />
            }
            title={person.name}
            subtitle={
              person.seconds > 0 ? PROFILE_TEXTS.together(timeTogether(person.seconds)) : PROFILE_TEXTS.togetherUnknown
            }
          />
        ))}
      </List>
    </Card>
  );
}
