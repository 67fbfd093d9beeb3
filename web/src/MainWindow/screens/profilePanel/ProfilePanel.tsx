// The profile panel: the hero, "Your characters", the profile's fields, its
// links, the pet and the cover scene, held in one form and saved together
// with "Save profile". It hosts the character editor, the pet picker and
// the makers they lead to.

import { useCallback, useEffect, useId, useRef, useState } from "react";
import { plainErrorText } from "../../../shared/backendErrors";
import { petSitting } from "../../../shared/looks/builtInArt";
import { petFile } from "../../../shared/looks/characterArt";
import { usePageEvent } from "../../../shared/pageEvents";
import { useSend, useSnapshotSlice } from "../../../shared/snapshotSlice";
import { Button, IconButton } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
import { TextArea, TextField } from "../../../ui/Field";
import { Chip } from "../../../ui/Pill";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import type { Product } from "../../gems/gemProducts";
import { useGemWallet } from "../../gems/useGemWallet";
import { useServices } from "../../root/services";
import { CharacterEditor } from "../characters/CharacterEditor";
import { CARD_LIT_MS, CharactersCard } from "../characters/CharactersCard";
import { TileArt } from "../characters/PickerSection";
import { SceneChooser } from "../characters/SceneChooser";
import { MakerInPlace } from "../gems/MakerInPlace";
import { ProfileHero } from "../profile/ProfileHero";
import { profileScene } from "../profile/profileView";
import { PetPicker, type PickedPet } from "./PetPicker";
import { takePetPickerRequest } from "./petPickerRequest";
import {
  canSave,
  checkForm,
  formChanged,
  professionSuggestions,
  PROFILE_LIMITS,
  writePlan,
  type FormField,
  type ProfileForm,
} from "./profileForm";
import { loadedProfile, shownForm, type LoadedProfile } from "./profileLoad";
import { PANEL_TEXTS as T, PICKER_TEXTS, petName } from "./profilePanelTexts";
import "../profile/profile.css";
import "./profilePanel.css";

type Load = { phase: "loading" } | { phase: "failed" } | { phase: "ready"; profile: LoadedProfile };
type Problem = { field: FormField | "form"; message: string; row?: number };

const prefersReducedMotion = () => globalThis.matchMedia?.("(prefers-reduced-motion: reduce)").matches ?? false;

function useProfileLoad(userId: string | null) {
  const { workroom } = useServices();
  const [load, setLoad] = useState<Load>({ phase: "loading" });
  const [attempt, setAttempt] = useState(0);
  useEffect(() => {
    if (!userId) return;
    let live = true;
    setLoad({ phase: "loading" });
    Promise.all([workroom.myProfile(), workroom.workroomProfile(userId)]).then(
      ([me, extras]) => live && setLoad({ phase: "ready", profile: loadedProfile(me, extras) }),
      () => live && setLoad({ phase: "failed" }),
    );
    return () => {
      live = false;
    };
  }, [workroom, userId, attempt]);
  const retry = useCallback(() => setAttempt((n) => n + 1), []);
  return { load, retry };
}

export function ProfilePanel() {
  const userId = useSnapshotSlice((s) => s.me?.userId ?? null);
  const { load, retry } = useProfileLoad(userId);
  const headingId = useId();
  // A request made before the panel had loaded waits for the form.
  const [pickerAsked, setPickerAsked] = useState(() => takePetPickerRequest());
  usePageEvent("rarederuza:open-pet-picker", () => {
    takePetPickerRequest();
    setPickerAsked(true);
  });

  return (
    <section className="profile-panel" aria-labelledby={headingId}>
      <h2 id={headingId} className="profile-panel-heading">
        {T.heading}
      </h2>
      {load.phase === "loading" && (
        <div className="profile-panel-loading" role="status" aria-label={T.loading}>
          <span className="profile-panel-muted">{T.loading}</span>
          <Skeleton shape="block" height={180} />
          <Skeleton shape="block" height={120} />
          <Skeleton width={240} height={14} />
        </div>
      )}
      {load.phase === "failed" && <InlineError onRetry={retry}>{T.loadFailed}</InlineError>}
      {load.phase === "ready" && (
        <PanelForm
          loaded={load.profile}
          pickerAsked={pickerAsked}
          onPickerShown={() => setPickerAsked(false)}
        />
      )}
    </section>
  );
}

function PanelForm({
  loaded: initial,
  pickerAsked,
  onPickerShown,
}: {
  loaded: LoadedProfile;
  pickerAsked: boolean;
  onPickerShown: () => void;
}) {
  const { workroom, makers } = useServices();
  const send = useSend();
  const me = useSnapshotSlice((s) => s.me);
  const roomTheme = useSnapshotSlice((s) => s.room?.theme ?? null);
  const roomId = useSnapshotSlice((s) => s.room?.id ?? null);
  const wallet = useGemWallet(makers.gems);

  const [saved, setSaved] = useState(initial.saved);
  const [form, setForm] = useState(() => shownForm(initial.saved));
  const loadedForm = shownForm(saved);
  const [saving, setSaving] = useState(false);
  const [savedShown, setSavedShown] = useState(false);
  const [problem, setProblem] = useState<Problem | null>(null);
  const [drawnPet, setDrawnPet] = useState<{ id: string; name: string } | null>(null);
  const [editing, setEditing] = useState(false);
  const [picking, setPicking] = useState(false);
  const [making, setMaking] = useState<Product | null>(null);
  const [madeKey, setMadeKey] = useState(0);
  const [lit, setLit] = useState(false);
  const [professionFocused, setProfessionFocused] = useState(false);
  const cardRef = useRef<HTMLDivElement>(null);
  const coverRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    let live = true;
    makers.made.myCustomLook().then(
      (mine) => live && setDrawnPet(mine.pet ? { id: mine.pet.id, name: mine.pet.name ?? "" } : null),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [makers, madeKey]);

  useEffect(() => {
    if (!pickerAsked) return;
    setPicking(true);
    onPickerShown();
  }, [pickerAsked, onPickerShown]);

  useEffect(() => {
    if (!lit) return;
    const timer = setTimeout(() => setLit(false), CARD_LIT_MS);
    return () => clearTimeout(timer);
  }, [lit]);

  const edit = (change: Partial<ProfileForm>) => {
    setForm((f) => ({ ...f, ...change }));
    setSavedShown(false);
    setProblem(null);
  };

  const save = async () => {
    const checked = checkForm(form);
    if (!checked.ok) {
      setProblem({ field: checked.field, message: checked.message, row: checked.row });
      return;
    }
    const values = checked.values;
    const plan = writePlan(values, saved);
    setSaving(true);
    setProblem(null);
    setSavedShown(false);
    try {
      await workroom.saveWorkroomProfile(plan.workroom);
      if (plan.extras) await workroom.updateProfileExtras(plan.extras);
      if (plan.clearPet) await workroom.clearPet();
      if (plan.refreshRoom) send({ type: "refresh_room" });
      if (plan.cover) await workroom.setCoverTheme(plan.cover.theme);
    } catch (failure) {
      setSaving(false);
      setProblem({ field: "form", message: plainErrorText(failure) });
      return;
    }
    setSaved(values);
    setForm(shownForm(values));
    setSaving(false);
    setSavedShown(true);
  };

  const showCharacter = () => {
    cardRef.current?.scrollIntoView({ behavior: prefersReducedMotion() ? "auto" : "smooth", block: "center" });
    setLit(true);
  };

  const showCover = () => {
    const chooser = coverRef.current;
    if (!chooser) return;
    chooser.scrollIntoView({ behavior: prefersReducedMotion() ? "auto" : "smooth", block: "start" });
    const active =
      chooser.querySelector<HTMLElement>(".scene-chooser-base .picker-tile--in-use") ??
      chooser.querySelector<HTMLElement>(".scene-chooser-base button");
    active?.focus({ preventScroll: true });
  };

  const picked = (choice: PickedPet) => {
    setPicking(false);
    setDrawnPet(choice.drawn);
    if (choice.drawn) send({ type: "refresh_room" });
    edit({ pet: choice.pet, petName: choice.pet ? choice.petName : "" });
  };

  const madeDone = () => {
    setMaking(null);
    setMadeKey((n) => n + 1);
  };

  const changed = formChanged(form, loadedForm);
  const fieldError = (field: FormField) => (problem?.field === field && problem.row === undefined ? problem.message : undefined);
  const suggestions = professionFocused ? professionSuggestions(form.profession) : [];
  const showSuggestions = suggestions.length > 0 && !suggestions.includes(form.profession.trim());
  const costs = wallet.products;

  return (
    <div className="profile-panel-body" aria-busy={saving || undefined}>
      <ProfileHero
        look={me?.look ?? null}
        avatarId={me?.avatarId ?? 1}
        scene={profileScene(form.cover, roomTheme)}
        pet={drawnPet ? null : form.pet}
        busy={saving}
        onShowCharacter={showCharacter}
        onChangeScene={showCover}
      />

      <CharactersCard
        ref={cardRef}
        lit={lit}
        readKey={madeKey}
        disabled={saving}
        characterCost={costs.character.cost}
        onEditBase={() => setEditing(true)}
        onMakeFromPhoto={() => setMaking("character")}
      />

      <Card className="profile-panel-fields">
        <TextField
          label={T.name}
          value={form.name}
          maxLength={PROFILE_LIMITS.name}
          limit={PROFILE_LIMITS.name}
          disabled={saving}
          error={fieldError("name")}
          onChange={(e) => edit({ name: e.target.value })}
        />
        <div className="profile-panel-profession">
          <TextField
            label={T.profession}
            value={form.profession}
            maxLength={PROFILE_LIMITS.profession}
            limit={PROFILE_LIMITS.profession}
            disabled={saving}
            error={fieldError("profession")}
            autoComplete="off"
            onFocus={() => setProfessionFocused(true)}
            onChange={(e) => edit({ profession: e.target.value })}
          />
          {showSuggestions && (
            <div className="profile-panel-suggestions" role="group" aria-label={T.professionSuggestions}>
              {suggestions.map((name) => (
                <Chip
                  key={name}
                  onClick={() => {
                    edit({ profession: name });
                    setProfessionFocused(false);
                  }}
                >
                  {name}
                </Chip>
              ))}
            </div>
          )}
        </div>
        <TextField
          label={T.workLine}
          value={form.workLine}
          maxLength={PROFILE_LIMITS.workLine}
          limit={PROFILE_LIMITS.workLine}
          disabled={saving}
          onChange={(e) => edit({ workLine: e.target.value })}
        />
        <TextArea
          label={T.askMeAbout}
          rows={2}
          value={form.askMeAbout}
          limit={PROFILE_LIMITS.askMeAbout}
          disabled={saving}
          error={fieldError("askMeAbout")}
          onChange={(e) => edit({ askMeAbout: e.target.value })}
        />

        <fieldset className="profile-panel-links" disabled={saving}>
          <legend className="profile-panel-legend">{T.linksLegend}</legend>
          {form.links.map((link, row) => (
            <div key={row} className="profile-panel-link-row">
              <TextField
                label={T.link(row + 1)}
                placeholder={T.linkPlaceholder}
                value={link}
                inputMode="url"
                autoComplete="url"
                spellCheck={false}
                error={problem?.field === "links" && problem.row === row ? problem.message : undefined}
                onChange={(e) => edit({ links: form.links.map((l, i) => (i === row ? e.target.value : l)) })}
              />
              <IconButton
                icon="close"
                label={T.removeLink}
                className="profile-panel-link-remove"
                onClick={() => edit({ links: form.links.filter((_, i) => i !== row) })}
              />
            </div>
          ))}
          {problem?.field === "links" && problem.row === undefined && (
            <InlineError size="sm">{problem.message}</InlineError>
          )}
          {form.links.length < PROFILE_LIMITS.links && (
            <div>
              <Button size="sm" variant="quiet" onClick={() => edit({ links: [...form.links, ""] })}>
                {T.addLink}
              </Button>
            </div>
          )}
          <p className="profile-panel-hint">{T.linksHint}</p>
        </fieldset>
      </Card>

      <Card className="profile-panel-section">
        <h3 className="profile-panel-section-title">{T.pet}</h3>
        <div className="profile-panel-pet">
          <TileArt
            src={drawnPet ? (petFile({ id: drawnPet.id }, "sit") ?? "") : form.pet ? petSitting(form.pet) : ""}
          />
          <div className="profile-panel-pet-text">
            <p className="profile-panel-pet-name">
              {drawnPet
                ? drawnPet.name || PICKER_TEXTS.yourPet
                : form.pet
                  ? form.petName.trim() || petName(form.pet)
                  : T.noPet}
            </p>
            <p className="profile-panel-muted">{form.pet && !drawnPet ? petName(form.pet) : drawnPet ? "" : T.petLine}</p>
          </div>
          <Button size="sm" disabled={saving} onClick={() => setPicking(true)}>
            {T.change}
          </Button>
        </div>
        {fieldError("petName") && <InlineError size="sm">{fieldError("petName")}</InlineError>}
      </Card>

      <Card className="profile-panel-section">
        <h3 className="profile-panel-section-title">{T.cover}</h3>
        <SceneChooser
          ref={coverRef}
          cover={form.cover}
          onUseScene={(theme) => edit({ cover: theme })}
          roomId={roomId}
          roomCost={costs.room.cost}
          onMakeRoom={() => setMaking("room")}
          readKey={madeKey}
          disabled={saving}
        />
        <p className="profile-panel-hint">{T.coverHint}</p>
        {form.cover && (
          <div>
            <Button size="sm" variant="quiet" disabled={saving} onClick={() => edit({ cover: null })}>
              {T.useRoomScene}
            </Button>
          </div>
        )}
      </Card>

      <div className="profile-panel-footer">
        {problem?.field === "form" && <InlineError size="sm">{problem.message}</InlineError>}
        {savedShown && (
          <p className="profile-panel-saved" role="status">
            {T.saved}
          </p>
        )}
        <p className="profile-panel-muted">{T.note}</p>
      </div>

      {changed && (
        <div className="profile-panel-savebar" role="region" aria-label={T.unsaved}>
          <span className="profile-panel-savebar-text">{T.unsaved}</span>
          <Button
            variant="quiet"
            disabled={saving}
            onClick={() => {
              setForm(loadedForm);
              setProblem(null);
            }}
          >
            {T.discard}
          </Button>
          <Button variant="primary" busy={saving} disabled={!canSave(form, saving)} onClick={() => void save()}>
            {saving ? T.saving : T.save}
          </Button>
        </div>
      )}

      {editing && (
        <CharacterEditor
          look={me?.look ?? null}
          avatarId={me?.avatarId ?? null}
          characterCost={costs.character.cost}
          onClose={() => setEditing(false)}
          onMakeFromPhoto={() => {
            setEditing(false);
            setMaking("character");
          }}
        />
      )}
      {picking && (
        <PetPicker
          pet={form.pet}
          petName={form.petName}
          storedPet={saved.pet}
          unlocks={initial.petUnlocks}
          petCost={costs.pet.cost}
          onMakePet={() => {
            setPicking(false);
            setMaking("pet");
          }}
          onDone={picked}
          onClose={() => setPicking(false)}
        />
      )}
      {making && <MakerInPlace product={making} onDone={madeDone} onStartNext={setMaking} />}
    </div>
  );
}
