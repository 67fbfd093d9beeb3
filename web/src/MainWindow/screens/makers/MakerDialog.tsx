// The frame every maker screen shares: a modal dialog with a header strip
// (Back, the step, the gem badge), the title and subtitle, the content and
// the footer's buttons. Sizes: "sm" (no strip), "md" and "wide".

import type { ReactNode } from "react";
import { IconButton } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { GemBadge } from "../../gems/GemBadge";
import { useGemBalance } from "../../gems/gemBalance";
import "./makers.css";

export interface MakerDialogProps {
  /** What the dialog is called for assistive technology when it has no visible title of its own. */
  label?: string;
  step?: string;
  title: ReactNode;
  subtitle?: ReactNode;
  size?: "sm" | "md" | "wide";
  onBack?: () => void;
  /** The held figure beside the balance, when the screen shows one. */
  held?: number;
  footer?: ReactNode;
  children?: ReactNode;
  /** Escape and presses outside: what Cancel would do. */
  onDismiss?: () => void;
}

export function MakerDialog({
  label,
  step,
  title,
  subtitle,
  size = "md",
  onBack,
  held,
  footer,
  children,
  onDismiss,
}: MakerDialogProps) {
  const balance = useGemBalance();
  return (
    <Dialog
      open
      title={title}
      description={subtitle}
      size={size === "wide" ? "lg" : size}
      onDismiss={onDismiss}
      className={`maker-dialog maker-dialog--${size}`}
      actions={footer}
    >
      {size !== "sm" && (
        <div className="maker-strip" role="group" aria-label={label}>
          {onBack ? (
            <IconButton icon="chevron-left" label="Back" onClick={onBack} />
          ) : (
            <span className="maker-strip-spacer" aria-hidden="true" />
          )}
          <span className="maker-step">{step}</span>
          <GemBadge balance={balance?.available ?? null} held={held} />
        </div>
      )}
      <div className="maker-content">{children}</div>
    </Dialog>
  );
}
