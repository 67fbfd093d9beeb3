import { useState } from "react";
import { builtInAsset } from "../../shared/looks/builtInArt";
import { Button } from "../../ui/Button";
import { Skeleton, Spinner } from "../../ui/Spinner";
import { EmptyState, InlineError } from "../../ui/States";
import { Toast } from "../../ui/Toast";
import { Tooltip } from "../../ui/Tooltip";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";

function RowSkeleton() {
  return (
    <div className="gallery-skeleton-row">
      <Skeleton shape="circle" width={40} />
      <div className="gallery-skeleton-lines">
        <Skeleton width="40%" />
        <Skeleton width="70%" />
      </div>
    </div>
  );
}

export function FeedbackSheet() {
  const [retrying, setRetrying] = useState(false);
  return (
    <Sheet
      id="feedback"
      title="Loading, empty and errors"
      intro="Every screen designs these: skeletons in the shape of the content, a friendly empty line, the error's own text and Try again."
    >
      <Group title="Spinners and skeletons">
        <Specimens>
          <Specimen label="Spinners">
            <Spinner size="sm" />
            <Spinner />
            <Spinner size="lg" label="Loading" />
          </Specimen>
          <Specimen label="A list loading" wide>
            <div role="status" aria-busy="true" aria-label="Loading people" className="gallery-skeleton-list">
              <RowSkeleton />
              <RowSkeleton />
              <RowSkeleton />
            </div>
          </Specimen>
          <Specimen label="A card loading" wide>
            <div role="status" aria-busy="true" aria-label="Loading the card" className="gallery-skeleton-list">
              <Skeleton shape="block" width="100%" height={96} />
              <Skeleton width="55%" />
            </div>
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Empty states">
        <Specimens columns={2}>
          <Specimen label="With an emoji">
            <EmptyState
              picture="🌱"
              line="Nobody is in the room yet. Invite someone you like working beside."
              action={<Button variant="primary">Invite</Button>}
            />
          </Specimen>
          <Specimen label="With a picture">
            <EmptyState
              picture={<img src={builtInAsset("desk-empty.webp")} alt="" />}
              line="Your desk is free. Sit down when you are ready."
              action={<Button>Sit down</Button>}
            />
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Inline errors">
        <Specimens>
          <Specimen label="With Try again" wide>
            <InlineError onRetry={() => setRetrying(true)} busy={retrying}>
              Could not load your plans.
            </InlineError>
          </Specimen>
          <Specimen label="Retrying" wide>
            <InlineError onRetry={() => {}} busy>
              Could not load your plans.
            </InlineError>
          </Specimen>
          <Specimen label="Text only" wide>
            <InlineError>That invite link has already been used.</InlineError>
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Toasts" surface={false}>
        <Specimens columns={2}>
          <Specimen label="Neutral">
            <Toast title="Invite link copied" onClose={() => {}} />
          </Specimen>
          <Specimen label="Working, with an action">
            <Toast
              tone="working"
              title="Update ready"
              action={
                <Button size="sm" variant="primary">
                  Restart
                </Button>
              }
              onClose={() => {}}
            >
              Restart to finish updating.
            </Toast>
          </Specimen>
          <Specimen label="Stuck">
            <Toast tone="stuck" title="Mo is stuck">
              Can't get the build to pass
            </Toast>
          </Specimen>
          <Specimen label="Win">
            <Toast tone="win" title="Ines shipped the launch post" onClose={() => {}} />
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Tooltips">
        <Specimens>
          <Specimen label="After 300 ms of hover, at once on keyboard focus" wide>
            <span data-gallery="tooltip-anchor">
              <Tooltip label="Share a win with the room">
                <Button variant="cheer">Celebrating</Button>
              </Tooltip>
            </span>
            <Tooltip label="Goes on your Done today list">
              <Button>Done</Button>
            </Tooltip>
          </Specimen>
        </Specimens>
      </Group>
    </Sheet>
  );
}
