// The Explore page in the frame: a joined room opens in the room place, the
// status given on sitting down is saved there, and the ideas tab is its own
// route.

import { useSend } from "../../../shared/snapshotSlice";
import { statusCommand } from "../../../shared/statusBar/statusRules";
import { IDEAS_ROUTE, tabRoute } from "../../frame/mainRoute";
import type { PlaceProps } from "../../frame/frameControls";
import { ExplorePage } from "./ExplorePage";
import { IdeasBoard } from "./IdeasBoard";

export function ExplorePlace({ route, frame }: PlaceProps) {
  const send = useSend();
  const tab = route.tab === "explore" && route.sub === "ideas" ? "ideas" : "rooms";
  return (
    <ExplorePage
      tab={tab}
      onTab={(next) => frame.go(next === "ideas" ? IDEAS_ROUTE : tabRoute("explore"))}
      onJoined={(roomId) => frame.switchRoom(roomId)}
      // A new table is a new day there: the status is its check-in.
      ideas={<IdeasBoard onFeedback={(kind) => frame.openFeedback({ kind, from: "explore" })} />}
      onSitStatus={(status) => send(statusCommand({ text: status.text, pose: status.pose, needsCheckIn: true }))}
    />
  );
}
