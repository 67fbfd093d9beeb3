import { useState } from "react";
import type { BuilderLook, Look } from "../../shared/snapshot";
import { CharacterBuilder } from "../../MainWindow/screens/builder/CharacterBuilder";
import { useLookHistory } from "../../MainWindow/screens/builder/useLookHistory";
import { OnboardingStage } from "../../MainWindow/screens/onboarding/OnboardingStage";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";
import { StageBox, stageState } from "./OnboardingStageSheet";

/** The character step as the flow will host it: one look history drives the builder and the stage's tools. */
function CharacterStep() {
  const [draftLook, setDraftLook] = useState<Look | null>(null);
  const choice = useLookHistory(draftLook, setDraftLook);
  return (
    <div style={{ display: "flex", gap: 24, alignItems: "flex-start" }}>
      <StageBox>
        <OnboardingStage
          view={stageState("character", { look: choice.look })}
          theme="greenhouse"
          checkInText=""
          tools={{ canUndo: choice.canUndo, onShuffle: choice.shuffle, onUndo: choice.undo }}
        />
      </StageBox>
      <div style={{ width: 420 }}>
        <CharacterBuilder look={choice.builder} choose={choice.choose} />
      </div>
    </div>
  );
}

function LiveBuilder({ initial }: { initial: BuilderLook }) {
  const [look, setLook] = useState(initial);
  return (
    <div style={{ width: 420 }}>
      <CharacterBuilder look={look} choose={setLook} />
    </div>
  );
}

export function CharacterBuilderSheet() {
  return (
    <Sheet
      id="character-builder"
      title="Character builder"
      intro="Body, hairstyle, beard, colours and poses; every option drawn in the look it makes."
    >
      <Group title="The character step">
        <Specimen label="Shuffle, undo and every choice go through one history" wide>
          <CharacterStep />
        </Specimen>
      </Group>
      <Group title="Looks">
        <Specimens columns={2}>
          <Specimen label="Female body, ponytail">
            <LiveBuilder initial={{ style: "f-ponytail", skin: "light", hair: "blonde", eye: "blue" }} />
          </Specimen>
          <Specimen label="Bald with a beard: the beard takes the hair colour">
            <LiveBuilder initial={{ style: "m-bald-beard", skin: "deep", hair: "black", eye: "brown" }} />
          </Specimen>
        </Specimens>
      </Group>
    </Sheet>
  );
}
