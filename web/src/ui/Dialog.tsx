// Dialogs: a title, a body, and the actions in a row at the right with the
// primary action last. Modal ones dim the window behind and hold the
// keyboard inside until they close; focus then goes back where it was.

import * as RadixDialog from "@radix-ui/react-dialog";
import { useCallback, useId, useLayoutEffect, useRef, type ReactNode, type Ref, type RefObject } from "react";
import { IconButton } from "./Button";
import { cx } from "./classNames";
import { closedOnlyByTheStack, useDismissLayer } from "./layers";
import "./kit.css";
import "./Dialog.css";

export interface DialogProps {
  open: boolean;
  title: ReactNode;
  /** The dialog's name when it is not its title. */
  label?: string;
  /** A line under the title that says what the dialog is for; read out when it opens. */
  description?: ReactNode;
  children?: ReactNode;
  /** The buttons, primary last. */
  actions?: ReactNode;
  /** Closes the dialog on Escape or a press outside; without it only the dialog's own actions close it. */
  onDismiss?: () => void;
  /** A non-modal dialog leaves the window behind it usable; presses there leave it open, Escape closes it. */
  modal?: boolean;
  size?: "sm" | "md" | "lg";
  /** "alertdialog" for a dialog that interrupts to ask something urgent. */
  role?: "dialog" | "alertdialog";
  /** What takes focus when the dialog opens; the first control by default. */
  initialFocus?: RefObject<HTMLElement | null>;
  /** The dialog's box, for callers that keep it on a dismiss stack of their own. */
  contentRef?: Ref<HTMLDivElement>;
  className?: string;
  /** Above every other dialog, whenever it opened (a gate that blocks the whole window). */
  topmost?: boolean;
  /** Adds a "×" in the header with this label. */
  closeLabel?: string;
  /** What the "×" does, when not the same as a dismissal. */
  onClose?: () => void;
}

/**
 * A dialog drawn in place as it would look open, without a layer, scrim or
 * focus handling: for the gallery's sheets, which show several at once.
 */
export function DialogPreview({
  title,
  description,
  children,
  actions,
  onDismiss,
  size = "md",
  closeLabel,
  onClose,
  role = "dialog",
  className,
}: Omit<DialogProps, "open" | "modal" | "initialFocus" | "contentRef" | "topmost">) {
  const id = useId();
  const close = onClose ?? onDismiss;
  return (
    <div
      className={cx("ui-dialog", `ui-dialog--${size}`, "ui-dialog--preview", className)}
      role={role}
      aria-labelledby={`${id}-title`}
    >
      <header className={cx("ui-dialog-header", closeLabel && "ui-dialog-header--closable")}>
        <h2 className="ui-dialog-title" id={`${id}-title`}>
          {title}
        </h2>
        {description && <p className="ui-dialog-description">{description}</p>}
        {closeLabel && close && (
          <IconButton className="ui-dialog-close" icon="close" label={closeLabel} tooltip={false} onClick={close} />
        )}
      </header>
      {children && <div className="ui-dialog-body">{children}</div>}
      {actions && <footer className="ui-dialog-actions">{actions}</footer>}
    </div>
  );
}

export function Dialog({
  open,
  title,
  description,
  children,
  actions,
  onDismiss,
  modal = true,
  size = "md",
  role = "dialog",
  initialFocus,
  contentRef,
  className,
  topmost = false,
  closeLabel,
  onClose,
  label,
}: DialogProps) {
  const close = onClose ?? onDismiss;
  const content = useRef<HTMLDivElement>(null);
  const setContent = useCallback(
    (element: HTMLDivElement | null) => {
      content.current = element;
      if (typeof contentRef === "function") contentRef(element);
      else if (contentRef) contentRef.current = element;
    },
    [contentRef],
  );
  useDismissLayer(open, onDismiss, [content], modal);
  // Focus goes back to what had it before the dialog opened (the library
  // returns it only to a trigger of its own, and callers open dialogs from
  // anywhere). Read before the dialog moves focus inside.
  const returnTo = useRef<Element | null>(null);
  useLayoutEffect(() => {
    if (open) returnTo.current = document.activeElement;
  }, [open]);
  return (
    <RadixDialog.Root open={open} modal={modal}>
      <RadixDialog.Portal>
        {modal && <RadixDialog.Overlay className={cx("ui-dialog-scrim", topmost && "ui-dialog-scrim--topmost")} />}
        <RadixDialog.Content
          ref={setContent}
          role={role}
          className={cx(
            "ui-dialog",
            `ui-dialog--${size}`,
            !modal && "ui-dialog--modeless",
            topmost && "ui-dialog--topmost",
            className,
          )}
          {...closedOnlyByTheStack}
          onOpenAutoFocus={(event) => {
            if (!initialFocus?.current) return;
            event.preventDefault();
            initialFocus.current.focus();
          }}
          onCloseAutoFocus={(event) => {
            event.preventDefault();
            if (returnTo.current instanceof HTMLElement && returnTo.current.isConnected) returnTo.current.focus();
          }}
          {...(description ? {} : { "aria-describedby": undefined })}
          {...(label ? { "aria-label": label, "aria-labelledby": undefined } : {})}
        >
          <header className={cx("ui-dialog-header", closeLabel && "ui-dialog-header--closable")}>
            <RadixDialog.Title className="ui-dialog-title">{title}</RadixDialog.Title>
            {description && (
              <RadixDialog.Description className="ui-dialog-description">{description}</RadixDialog.Description>
            )}
            {closeLabel && close && (
              <IconButton className="ui-dialog-close" icon="close" label={closeLabel} tooltip={false} onClick={close} />
            )}
          </header>
          {children && <div className="ui-dialog-body">{children}</div>}
          {actions && <footer className="ui-dialog-actions">{actions}</footer>}
        </RadixDialog.Content>
      </RadixDialog.Portal>
    </RadixDialog.Root>
  );
}
