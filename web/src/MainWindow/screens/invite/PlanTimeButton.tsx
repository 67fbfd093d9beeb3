// The small "Plan a time" entry points: a button and a card that open the
// friend invite dialog for a room, shown only while friend invites are on.

import { raisePageEvent } from "../../../shared/pageEvents";
import { Button } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
import { OFFER_TEXTS as T } from "./offerTexts";
import { useFriendInvitesOn } from "./useFriendInvitesOn";
import "./offer.css";

export const FEW_RARE_DERUZA = 5;

/** Opens the friend invite dialog, which the frame shows for its current room. */
const openPlan = () => raisePageEvent("qm:open-invite-chooser", "plan");

export function PlanTimeButton({ className, label = T.title }: { className?: string; label?: string }) {
  const on = useFriendInvitesOn();
  if (!on) return null;
  return (
    <Button className={className} onClick={openPlan}>
      {label}
    </Button>
  );
}

/** Shown to people with fewer than five rarederuza, or while that count is not known. */
export function PlanTimeCard({ rarederuzaCount }: { rarederuzaCount: number | null }) {
  const on = useFriendInvitesOn();
  if (!on || (rarederuzaCount !== null && rarederuzaCount >= FEW_RARE_DERUZA)) return null;
  return (
    <Card className="plan-time-card">
      <h3 className="plan-time-card-title">{T.title}</h3>
      <p className="plan-time-card-line">{T.planLine}</p>
      <Button variant="primary" onClick={openPlan}>
        {T.title}
      </Button>
    </Card>
  );
}
