// One maker from pick to settled: the local steps (pick, confirm), then the
// screen the job's phase calls for. What differs per maker comes in its
// configuration.

import { useEffect, useRef, useState, type ReactNode } from "react";
import { Button } from "../../../ui/Button";
import { TextField } from "../../../ui/Field";
import { Icon } from "../../../ui/icons";
import { InlineError } from "../../../ui/States";
import { builtInAsset } from "../../../shared/looks/builtInArt";
import { BUILT_IN_PRODUCTS, type Product } from "../../gems/gemProducts";
import { GemMark } from "../../gems/GemBadge";
import { jobErrorText } from "../../shared/jobErrorTexts";
import type { GenJob, JobInput, JobKind } from "../../makers/genJobs";
import type { MakerServices } from "../../makers/makerServices";
import { MakerDialog } from "./MakerDialog";
import {
  allRedrawsUsedText,
  drawingStepIndex,
  elapsedText,
  failureTexts,
  isIdeaJob,
  noteMentionsDeletion,
  partLabel,
  redrawButtonText,
  redrawHint,
  redrawShortText,
  refusalTexts,
  screenFor,
  withName,
} from "./makerRules";
import { FLOW_TEXTS, FUTURE_NAMES, PRIMARY_LABELS } from "./makerTexts";
import {
  ItemIdeaInput as ItemIdea,
  ItemNameInput as ItemName,
  PhotoPickScreen,
  RoomIdeaInputs as RoomIdeas,
} from "./PhotoPickScreen";
import {
  hasPhotoConsent,
  ideaText,
  itemInput,
  roomInput,
  storePhotoConsent,
  PHOTO_CONSENT_VERSION,
  styleLabel,
  type PickedPhoto,
} from "./photoIntake";
import { useMakerJob } from "./useMakerJob";

export interface PreviewInputs {
  urls: Record<string, string>;
  job: GenJob;
  photoUrl: string | null;
  playKey: string;
  roomId: string | null;
  hint: string | null;
  pending?: boolean;
  onStartNext?: () => void;
  nextCost?: number;
}

export interface MakerConfig {
  kind: JobKind;
  product: Product;
  noun: string;
  pickTitle: string;
  tips: readonly string[];
  photoNoun: string;
  purchaseTitle: string;
  needsConsent: boolean;
  nameField?: boolean;
  inputMode?: "photo" | "room" | "item";
  steps: readonly [string, string, string];
  altSteps?: readonly [string, string, string];
  drawingTitle: string;
  workerArt: string;
  workerBase?: string;
  previewTitle: string;
  previewSub?: string;
  keepLabel(job: GenJob): string;
  anotherLabel?(job: GenJob): string;
  wide?: boolean;
  hintInPreview?: boolean;
  renderPreview(inputs: PreviewInputs): ReactNode;
  renderSettled(inputs: PreviewInputs): ReactNode;
  renderSettledFooter?(job: GenJob, pending: boolean, done: () => void): ReactNode;
  settledTitle(job: GenJob): string;
  settledSub?: false;
  worksLine: string;
  skipLabel: string;
  roomId?: string | null;
  onReady?(job: GenJob): void;
}

export interface MakerFlowProps {
  config: MakerConfig;
  services: MakerServices;
  onDone(): void;
  onGetGems?(): void;
  onStartNext?(product: Product): void;
  /** The page's clock (tests move it). */
  now?: () => number;
}

const WHAT_YOU_GET: Record<Product, (name: string, idea: boolean) => string[]> = {
  character: () => [
    "Your character, drawn from your photo",
    "Five poses: working, hand up, cheering, side-eye left and right",
    "Used in every room and on your phone",
  ],
  pet: (name) => [
    `${name}, drawn in our pixel style`,
    "Sits, sleeps and walks around your desk",
    "Goes with you to every room",
  ],
  room: (_, idea) => [
    idea ? "A room drawn from your idea, in our pixel style" : "A room drawn from your photo, in our pixel style",
    "The floor matches the place",
    "Ten desks fit, on desktop and phone",
  ],
  item: (name) => [
    `${name}, drawn as a room item`,
    "Stands on the floor, sized next to a desk",
    "Yours to place in any room you can decorate",
  ],
};

const WATCH_READY_MS = 5 * 60_000;

/** After the settled screen closed mid-finish: follow the job a while longer and hand the result on when ready. */
export function watchUntilReady(services: MakerServices, jobId: string, onReady: (job: GenJob) => void): () => void {
  let watch: { stop(): void } | null = null;
  const stop = () => {
    clearTimeout(giveUp);
    watch?.stop();
  };
  const giveUp = setTimeout(stop, WATCH_READY_MS);
  watch = services.jobs.watch(
    jobId,
    (job) => {
      if (job.status === "ready") {
        stop();
        onReady(job);
      } else if (["failed", "cancelled", "refused", "expired"].includes(job.status)) stop();
    },
    10_000,
  );
  return stop;
}

export function MakerFlow({ config, services, onDone, onGetGems, onStartNext, now }: MakerFlowProps) {
  const product = BUILT_IN_PRODUCTS[config.product];
  const maker = useMakerJob(services, config.kind, product.cost, product.redrawCost, config.roomId ?? null, now);
  const [step, setStep] = useState<"pick" | "confirm">("pick");
  const [photo, setPhoto] = useState<PickedPhoto | null>(null);
  const [petName, setPetName] = useState("");
  const [idea, setIdea] = useState("");
  const [styleKey, setStyleKey] = useState<string | null>(null);
  const [itemNameText, setItemNameText] = useState("");
  const [consentBusy, setConsentBusy] = useState(false);
  const [consentError, setConsentError] = useState<string | null>(null);
  const [consentShown, setConsentShown] = useState(() => config.needsConsent && !hasPhotoConsent());
  const [urls, setUrls] = useState<Record<string, string>>({});
  const readyFor = useRef<string | null>(null);
  const mode = config.inputMode ?? "photo";
  const { job, phase } = maker;

  // Ended jobs (left elsewhere, expired) start the flow again.
  useEffect(() => {
    if (phase !== "ended") return;
    maker.reset();
    if (mode === "photo") setPhoto(null);
    setStep("pick");
  }, [phase]); // eslint-disable-line react-hooks/exhaustive-deps

  useEffect(() => {
    if (phase === "ready" && job && readyFor.current !== (job.resultId ?? job.id)) {
      readyFor.current = job.resultId ?? job.id;
      config.onReady?.(job);
    }
  }, [phase, job, config]);

  // Someone else at this computer may have consented: the backend's "no consent" asks again here.
  useEffect(() => {
    if (maker.error !== "no_consent") return;
    storePhotoConsent(false);
    setConsentShown(true);
    setStep("pick");
  }, [maker.error]);

  const showsPreview = phase === "preview" || phase === "settling" || phase === "ready";
  const previewKey =
    showsPreview && job ? `${job.id}:${job.redraws}:${Object.values(job.preview?.files ?? {}).join(",")}` : null;
  useEffect(() => {
    if (!previewKey || !job) return;
    let live = true;
    services.jobs.previewUrls(job).then(
      (got) => live && setUrls(got),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [previewKey]); // eslint-disable-line react-hooks/exhaustive-deps

  const available = maker.available;
  const cost = product.cost;
  const redrawCost = product.redrawCost;
  const label = config.noun;
  const roomIdea = mode === "room" ? roomInput(photo, idea, styleKey) : null;
  const itemIdea = mode === "item" ? itemInput(photo, idea, itemNameText) : null;
  const altReady = mode === "room" ? roomIdea !== null : mode === "item" ? itemIdea !== null : false;
  const jobIdea = isIdeaJob(job);

  const leaveIfRunning = async () => {
    if (phase === "preview" || phase === "drawing" || phase === "slow") await maker.leave();
  };
  const another = async () => {
    await leaveIfRunning();
    const wasPhoto = job?.input.source === "photo";
    maker.reset();
    if (mode === "photo" || wasPhoto) setPhoto(null);
    setStep("pick");
  };
  const leaveAndClose = async () => {
    await leaveIfRunning();
    maker.reset();
    onDone();
  };
  const tryAgain = () => {
    maker.reset();
    setStep(photo || altReady ? "confirm" : "pick");
  };
  const confirm = async () => {
    let input: JobInput | null;
    if (mode === "room") input = roomIdea;
    else if (mode === "item") input = itemIdea;
    else input = { source: "photo", ...(config.nameField && petName.trim() !== "" ? { name: petName.trim() } : {}) };
    if (!input) return;
    await maker.start(input, photo?.jpeg ?? null);
  };
  const continueFromPick = async (picked: PickedPhoto | null) => {
    if (picked && config.needsConsent && !hasPhotoConsent()) {
      setConsentBusy(true);
      setConsentError(null);
      try {
        await services.jobs.consent(PHOTO_CONSENT_VERSION, "desktop", "desktop");
        storePhotoConsent(true);
        setConsentShown(false);
      } catch (failure) {
        setConsentError(jobErrorText(failure));
        return;
      } finally {
        setConsentBusy(false);
      }
    }
    maker.clearError();
    setStep("confirm");
  };

  const screen = screenFor(phase, step);
  const errorText = maker.error ? jobErrorText(maker.error) : null;
  const held = maker.held && maker.held > 0 ? maker.held : cost;
  const futureName =
    (mode === "item" ? itemIdea?.name : config.nameField ? petName.trim() : "") || FUTURE_NAMES[config.product];

  if (screen === "pick") {
    return (
      <PhotoPickScreen
        label={label}
        title={config.pickTitle}
        tips={config.tips}
        photoNoun={config.photoNoun}
        needsConsent={config.needsConsent && consentShown}
        busy={consentBusy || maker.busy}
        error={consentError ?? errorText}
        onBack={onDone}
        onContinue={(p) => void continueFromPick(p)}
        photo={photo}
        onPhoto={(p) => {
          setPhoto(p);
          if (mode === "room") {
            setIdea("");
            setStyleKey(null);
          }
          if (mode === "item") setIdea("");
        }}
        altReady={altReady && !photo}
        onContinueAlt={() => void continueFromPick(null)}
        emptyHint={
          mode === "room"
            ? "Add a photo, describe a room, or pick a style to continue."
            : mode === "item"
              ? "Choose a photo or describe one thing to continue."
              : undefined
        }
        size={mode === "room" ? "wide" : "md"}
        above={mode === "item" ? <ItemName name={itemNameText} idea={idea} onName={setItemNameText} /> : undefined}
        below={
          mode === "room" ? (
            <RoomIdeas
              idea={idea}
              styleKey={styleKey}
              onIdea={(text) => {
                setIdea(text);
                setStyleKey(null);
                if (text.trim() !== "") setPhoto(null);
              }}
              onStyle={(key) => {
                setStyleKey(key);
                setIdea("");
                setPhoto(null);
              }}
            />
          ) : mode === "item" ? (
            <ItemIdea
              idea={idea}
              onIdea={(text) => {
                setIdea(text);
                if (text.trim() !== "") setPhoto(null);
              }}
            />
          ) : undefined
        }
      />
    );
  }

  if (screen === "confirm") {
    const short = available !== null && cost - available > 0;
    const shownIdea = mode === "room" || mode === "item" ? ideaText(mode, idea, styleKey) : null;
    const wide = mode === "room";
    const samplePhoto = builtInAsset(`gems-${sampleKey(config.product)}-before.png`);
    const sampleAfter = builtInAsset(`gems-${sampleKey(config.product)}-after.png`);
    return (
      <MakerDialog
        step={`${product.label} · 2 of 3`}
        title={config.purchaseTitle}
        onBack={() => setStep("pick")}
        onDismiss={onDone}
        size={wide ? "wide" : "md"}
        footer={
          <div className="maker-footer">
            <Button variant="quiet" onClick={() => setStep("pick")}>
              {photo ? "Change photo" : mode === "room" ? "Change my idea" : "Change"}
            </Button>
            {!short && (
              <Button variant="primary" busy={maker.busy} onClick={() => void confirm()}>
                {PRIMARY_LABELS[config.product]}
                <span className="maker-cost-chip">
                  <GemMark size={14} />
                  {cost}
                </span>
              </Button>
            )}
          </div>
        }
      >
        <div className={`maker-confirm-pair${wide ? " maker-confirm-pair--wide" : ""}`}>
          <div className="maker-tilt">
            {photo ? (
              <img src={photo.url} alt={`Your ${config.photoNoun.toLowerCase()}`} />
            ) : shownIdea ? (
              <div className="maker-idea-tile" role="group" aria-label={FLOW_TEXTS.yourIdea}>
                {shownIdea}
              </div>
            ) : samplePhoto ? (
              <img src={samplePhoto} alt={FLOW_TEXTS.samplePhoto} />
            ) : (
              <div
                className="maker-silhouette"
                role="img"
                aria-label={config.product === "character" ? "Your selfie" : "Your photo"}
              />
            )}
          </div>
          <Icon name="chevron-right" size={20} />
          <figure className="maker-after">
            {sampleAfter && <img src={sampleAfter} alt="" />}
            <figcaption>{futureName}</figcaption>
          </figure>
        </div>
        <div className="maker-confirm-body">
          <section>
            <h3 className="maker-label">{FLOW_TEXTS.whatYouGet}</h3>
            <ul className="maker-tips">
              {WHAT_YOU_GET[config.product](futureName, mode !== "photo" && !photo).map((line) => (
                <li key={line}>
                  <Icon name="check" size={14} />
                  {line}
                </li>
              ))}
            </ul>
          </section>
          <dl className="maker-receipt">
            <div>
              <dt>{FLOW_TEXTS.cost}</dt>
              <dd>
                <GemMark size={14} /> {cost}
              </dd>
            </div>
            {short ? (
              <>
                <div>
                  <dt>{FLOW_TEXTS.youHave}</dt>
                  <dd>{available}</dd>
                </div>
                <div>
                  <dt>{FLOW_TEXTS.youNeed}</dt>
                  <dd>{`${cost - available} more`}</dd>
                </div>
              </>
            ) : (
              <>
                <div>
                  <dt>{FLOW_TEXTS.when}</dt>
                  <dd>{FLOW_TEXTS.whenValue}</dd>
                </div>
                <div>
                  <dt>{FLOW_TEXTS.balance}</dt>
                  <dd className="maker-balance">{available === null ? "…" : `${available} → ${available - cost}`}</dd>
                </div>
                <div>
                  <dt>{FLOW_TEXTS.redraw}</dt>
                  <dd>{`${redrawCost} gems each, up to ${product.maxRedraws}`}</dd>
                </div>
              </>
            )}
          </dl>
        </div>
        {short ? (
          <p className="maker-note">{`This uses ${cost} gems. You have ${available}.`}</p>
        ) : (
          <>
            {config.nameField && (
              <TextField
                label={FLOW_TEXTS.petNameLabel}
                maxLength={20}
                placeholder={FLOW_TEXTS.petNamePlaceholder}
                value={petName}
                onChange={(event) => setPetName(event.target.value)}
              />
            )}
            {errorText && <InlineError size="sm">{errorText}</InlineError>}
            <p className="maker-fine">{`Not you? Redraw or leave the preview and your ${cost} come back.`}</p>
          </>
        )}
        {short && onGetGems && (
          <Button size="sm" variant="quiet" onClick={onGetGems}>
            Get gems
          </Button>
        )}
      </MakerDialog>
    );
  }

  if (!job) return null;

  if (screen === "drawing" || screen === "slow") {
    const slow = screen === "slow";
    const steps = jobIdea && config.altSteps ? config.altSteps : config.steps;
    const current = drawingStepIndex(job.step);
    return (
      <MakerDialog
        label={FLOW_TEXTS.drawingLabel}
        step={`${label} · 3 of 3`}
        title={slow ? FLOW_TEXTS.slowTitle : config.drawingTitle}
        subtitle={
          slow
            ? `We'll swap your new ${label.toLowerCase()} in when it's ready. You can keep going meanwhile.`
            : undefined
        }
        held={held}
        footer={
          <div className="maker-footer">
            {slow ? (
              <>
                <Button variant="quiet" disabled={maker.busy} onClick={() => void leaveAndClose()}>
                  {`Cancel · your ${cost} gems come back`}
                </Button>
                <Button variant="primary" onClick={maker.keepGoing}>
                  {FLOW_TEXTS.keepGoing}
                </Button>
              </>
            ) : (
              <Button variant="quiet" disabled={maker.busy} onClick={() => void leaveAndClose()}>
                {`Cancel (your ${cost} come back)`}
              </Button>
            )}
          </div>
        }
      >
        {job.partsTotal !== null && job.partsTotal > 0 ? (
          <PartsView
            job={job}
            photoUrl={photo?.url ?? builtInAsset(`gems-${sampleKey(config.product)}-before.png`)}
            elapsed={elapsedText(maker.elapsedMs)}
          />
        ) : (
          <>
            <div className="maker-worker" aria-hidden="true">
              {config.workerBase && <img className="maker-worker-base" src={config.workerBase} alt="" />}
              <img className="maker-worker-art" src={config.workerArt} alt="" />
            </div>
            <ol className="maker-steps">
              {steps.map((text, i) => {
                const state = i < current ? "done" : i === current ? "current" : "pending";
                return (
                  <li key={text} className={`maker-step-row maker-step-row--${state}`}>
                    <span>{text}</span>
                    <span className="maker-step-state">{FLOW_TEXTS.stepStates[state]}</span>
                  </li>
                );
              })}
            </ol>
            <p className="maker-elapsed">
              {slow ? FLOW_TEXTS.slowElapsed : `${elapsedText(maker.elapsedMs)} ${FLOW_TEXTS.about}`}
            </p>
            <div className="maker-bar" role="img" aria-label={`Step ${current + 1} of 3`}>
              {[0, 1, 2].map((i) => (
                <span key={i} className={i < current ? "done" : i === current ? "current" : ""} />
              ))}
            </div>
          </>
        )}
        {slow && <p className="maker-note">{`Your ${cost} gems are still held, not spent.`}</p>}
        {errorText && <InlineError size="sm">{errorText}</InlineError>}
      </MakerDialog>
    );
  }

  const inputs = (hint: string | null, extra: Partial<PreviewInputs> = {}): PreviewInputs => ({
    urls,
    job,
    photoUrl: photo?.url ?? null,
    playKey: `${job.id}:${job.redraws}`,
    roomId: config.roomId ?? null,
    hint,
    ...extra,
  });

  if (screen === "preview") {
    const remaining = maker.remaining;
    const shortRedraw = remaining > 0 && available !== null && available < redrawCost;
    const hint = remaining > 0 && !shortRedraw && available !== null ? redrawHint(redrawCost, available) : null;
    const anotherText = config.anotherLabel?.(job) ?? "Try another photo";
    return (
      <MakerDialog
        step={`${label} · 3 of 3`}
        title={withName(config.previewTitle, job)}
        subtitle={config.previewSub}
        onBack={() => void another()}
        onDismiss={() => void leaveAndClose()}
        size={config.wide ? "wide" : "md"}
        held={held}
        footer={
          <div className="maker-footer maker-footer--stack">
            <div className="maker-footer-row">
              {remaining > 0 && (
                <Button disabled={maker.busy || shortRedraw} onClick={() => void maker.redraw()}>
                  {shortRedraw && available !== null
                    ? redrawShortText(redrawCost, available)
                    : redrawButtonText(redrawCost, job.redraws)}
                </Button>
              )}
              <Button variant="primary" disabled={maker.busy} busy={maker.busy} onClick={() => void maker.keep()}>
                {config.keepLabel(job)}
              </Button>
            </div>
            <div className="maker-footer-row">
              <Button variant="quiet" size="sm" disabled={maker.busy} onClick={() => void another()}>
                {anotherText}
              </Button>
              <Button variant="quiet" size="sm" disabled={maker.busy} onClick={() => void leaveAndClose()}>
                {`Leave (${cost} come back)`}
              </Button>
            </div>
          </div>
        }
      >
        {config.renderPreview(inputs(config.hintInPreview ? hint : null))}
        {!config.hintInPreview && hint && <p className="maker-fine">{hint}</p>}
        {shortRedraw && <p className="maker-fine">{`You have ${available} gems`}</p>}
        {remaining === 0 && <p className="maker-note">{allRedrawsUsedText(config.product)}</p>}
        {errorText && <InlineError size="sm">{errorText}</InlineError>}
      </MakerDialog>
    );
  }

  if (screen === "settled") {
    const pending = phase === "settling";
    const nextProduct: Product = config.product === "room" ? "item" : "room";
    const done = () => {
      if (pending && config.onReady) watchUntilReady(services, job.id, config.onReady);
      maker.reset();
      onDone();
    };
    const subtitle =
      config.settledSub === false ? undefined : `${cost} gems used.${available !== null ? ` ${available} left.` : ""}`;
    return (
      <MakerDialog
        label={FLOW_TEXTS.settledLabel}
        step={`${label} · done`}
        title={config.settledTitle(job)}
        subtitle={subtitle}
        size={config.wide ? "wide" : "md"}
        onDismiss={done}
        footer={
          config.renderSettledFooter ? (
            config.renderSettledFooter(job, pending, done)
          ) : (
            <div className="maker-footer">
              <Button variant="primary" onClick={done}>
                {FLOW_TEXTS.done}
              </Button>
            </div>
          )
        }
      >
        {config.renderSettled(
          inputs(null, {
            playKey: job.id,
            pending,
            onStartNext: onStartNext ? () => onStartNext(nextProduct) : undefined,
            nextCost: BUILT_IN_PRODUCTS[nextProduct].cost,
          }),
        )}
      </MakerDialog>
    );
  }

  if (screen === "refused") {
    const texts = refusalTexts(config.product, job);
    const echoed = jobIdea
      ? (ideaText(config.product === "room" ? "room" : "item", idea, null) ??
        job.input.idea ??
        styleLabel(job.input.style_key))
      : null;
    return (
      <MakerDialog
        label={texts.title}
        step={label}
        title={texts.title}
        held={0}
        onDismiss={() => {
          maker.reset();
          onDone();
        }}
        footer={
          <div className="maker-footer">
            <Button
              variant="quiet"
              onClick={() => {
                maker.reset();
                onDone();
              }}
            >
              {config.skipLabel}
            </Button>
            <Button variant="primary" onClick={() => void another()}>
              {texts.button}
            </Button>
          </div>
        }
      >
        <div className="maker-warning" role="alert">
          <strong>{texts.lead}</strong> {texts.text}
        </div>
        {echoed && <p className="maker-echo">{echoed}</p>}
        {!jobIdea && config.worksLine && (
          <section>
            <h3 className="maker-label">{FLOW_TEXTS.whatWorks}</h3>
            <p>{config.worksLine}</p>
          </section>
        )}
        <p className="maker-note-box">
          <Icon name={noteMentionsDeletion(texts.note) ? "close" : "info"} size={14} />
          {texts.note}
        </p>
      </MakerDialog>
    );
  }

  const kept = screen === "failed_kept";
  const failure = failureTexts(config.product, kept, cost, available);
  const closeOut = () => {
    maker.reset();
    onDone();
  };
  return (
    <MakerDialog
      label={kept ? failure.title : FLOW_TEXTS.failedTitle}
      title={kept ? failure.title : FLOW_TEXTS.failedTitle}
      size={kept ? "sm" : "md"}
      step={label}
      onDismiss={closeOut}
      footer={
        <div className="maker-footer">
          <Button variant="quiet" onClick={closeOut}>
            {kept ? FLOW_TEXTS.ok : config.skipLabel}
          </Button>
          <Button variant="primary" onClick={tryAgain}>
            {FLOW_TEXTS.tryAgain}
          </Button>
        </div>
      }
    >
      <div className="maker-error-box" role="alert">
        {!kept && <strong>{failure.title}</strong>} {failure.body}
      </div>
      {!kept && (
        <dl className="maker-receipt">
          <div>
            <dt>{FLOW_TEXTS.balance}</dt>
            <dd>
              <GemMark size={14} /> {`${available ?? 0} gems`}
            </dd>
          </div>
          <div>
            <dt>{`Your ${label.toLowerCase()}`}</dt>
            <dd>{FLOW_TEXTS.unchanged}</dd>
          </div>
        </dl>
      )}
    </MakerDialog>
  );
}

const SMALL_TILES: Record<JobKind, number> = { photo_character: 4, pet: 3, room_art: 1, decor_item: 0 };

/** Progress of a job that reports its parts: part 1 the check, part 2 the main drawing, the rest its extra pictures. */
function PartsView({ job, photoUrl, elapsed }: { job: GenJob; photoUrl: string; elapsed: string }) {
  const total = job.partsTotal ?? 0;
  const done = Math.max(0, Math.min(total, job.partsDone ?? 0));
  const idea = isIdeaJob(job);
  const tile = (part: number, big = false) => (
    <span key={part} className={`maker-part${big ? " maker-part--big" : ""}${done >= part ? " maker-part--done" : ""}`}>
      {done >= part && <Icon name="check" size={big ? 20 : 12} />}
    </span>
  );
  return (
    <div className="maker-parts">
      <div className="maker-parts-photo" aria-hidden="true">
        <img src={photoUrl} alt="" />
        <img className="maker-pencil" src={builtInAsset("pencil.png")} alt="" />
        <img className="maker-sweep" src={builtInAsset("sweep.png")} alt="" />
      </div>
      <div className="maker-parts-tiles">
        {tile(2, true)}
        {Array.from({ length: SMALL_TILES[job.kind] }, (_, i) => tile(i + 3))}
      </div>
      <div
        className="maker-parts-bar"
        role="progressbar"
        aria-label="Drawing progress"
        aria-valuemin={0}
        aria-valuemax={total}
        aria-valuenow={Math.min(done, total)}
      >
        {Array.from({ length: total }, (_, i) => (
          <span key={i} className={i < done ? "done" : i === done ? "current" : ""} />
        ))}
      </div>
      {done >= 1 && <p className="maker-fine">{idea ? "Idea checked ✓" : "Photo checked ✓"}</p>}
      {job.kind === "photo_character" && done >= 2 && <p className="maker-fine">Drawing done ✓</p>}
      <p className="maker-elapsed">
        <strong>{partLabel(job.kind, done, total, idea)}</strong> · Usually 1 to 2 minutes · {elapsed}
      </p>
    </div>
  );
}

const sampleKey = (product: Product) => (product === "character" ? "char" : product);
