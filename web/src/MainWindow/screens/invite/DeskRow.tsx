// The sender's room as a row of desks: the people who work there, the
// receiver's own desk ("Your desk"), and the empty ones; and a line of heads.

import { CARD_PICTURES, cardPicture } from "../../invites/inviteSeats";
import { ANSWER_TEXTS as T } from "./answerTexts";
import { CARD_TEXTS } from "./inviteDialogTexts";

export interface DeskPerson {
  key: string | null;
  name: string | null;
}

/** How many people show, and the rows of desks they sit at. */
export function deskLayout(people: number, seatCount: number): { shown: number; rows: number[] } {
  const shown = Math.max(0, Math.min(people, seatCount - 1, 9));
  if (shown <= 1) return { shown, rows: [3] };
  const desks = shown + 1;
  if (desks <= 5) return { shown, rows: [desks] };
  const perRow = Math.ceil(desks / 2);
  return { shown, rows: [perRow, desks - perRow] };
}

function Seat({ person, own }: { person: DeskPerson | null; own: boolean }) {
  const picture = cardPicture(person ? CARD_PICTURES.sprite(person.key) : CARD_PICTURES.emptyDesk);
  return (
    <span className={own ? "desk-seat desk-seat--own" : "desk-seat"}>
      {picture ? <img src={picture} alt="" draggable={false} /> : <span className="desk-seat-missing" />}
      <span className="desk-seat-name">{own ? CARD_TEXTS.yourDesk : (person?.name ?? "")}</span>
    </span>
  );
}

export function DeskRow({
  theme,
  people,
  seatCount,
}: {
  theme: string;
  people: readonly DeskPerson[];
  seatCount: number;
}) {
  const { shown, rows } = deskLayout(people.length, seatCount);
  const seats: { person: DeskPerson | null; own: boolean }[] = [
    ...people.slice(0, shown).map((person) => ({ person, own: false })),
    { person: null, own: true },
  ];
  const total = rows.reduce((a, b) => a + b, 0);
  while (seats.length < total) seats.push({ person: null, own: false });
  const background = cardPicture(CARD_PICTURES.room(theme));
  let at = 0;
  return (
    <div
      className="desk-row"
      role="img"
      aria-label={T.personWorks(people.length)}
      style={background ? { backgroundImage: `url("${background}")` } : undefined}
    >
      {rows.map((n, r) => {
        const row = seats.slice(at, at + n);
        at += n;
        return (
          <div className="desk-row-line" key={r}>
            {row.map((s, i) => (
              <Seat key={i} person={s.person} own={s.own} />
            ))}
          </div>
        );
      })}
    </div>
  );
}

export function HeadRow({ people }: { people: readonly DeskPerson[] }) {
  return (
    <span className="head-row" aria-hidden>
      {people.slice(0, 9).map((p, i) => {
        const src = cardPicture(CARD_PICTURES.head(p.key));
        return src ? <img key={i} src={src} alt="" /> : <span key={i} className="head-row-missing" />;
      })}
    </span>
  );
}
