// Dialogs: a title, a body, and the actions in a row at the right with the
// primary action last. Modal ones dim the window behind and hold the
// keyboard inside until they close; focus then goes back where it was.

import * as RadixDialog from "@radix-ui/react-dialog";
import { useId, useLayoutEffect, useRef, type ReactNode } from "react";
import { IconButton } from "./Button";
import { cx } from "./classNames";
import { closedOnlyByTheStack, useDismissLayer } from "./layers";
import "./kit.css";
import "./Dialog.css";

export interface DialogProps {
  open: boolean;
  title: ReactNode;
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
  /** Adds a "×" in the header with this label. */
  closeLabel?: string;
  /** What the "×" does, when not the same as a dismissal. */
  onClose?: () => void;
  /** A question that needs an answer before going on (read out as an alert). */
  alert?: boolean;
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
  alert = false,
}: Omit<DialogProps, "open" | "modal">) {
  const id = useId();
  const close = onClose ?? onDismiss;
  return (
    <div
      className={cx("ui-dialog", `ui-dialog--${size}`, "ui-dialog--preview")}
      role={alert ? "alertdialog" : "dialog"}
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
  closeLabel,
  onClose,
  alert = false,
}: DialogProps) {
  const close = onClose ?? onDismiss;
  const content = useRef<HTMLDivElement>(null);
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
        {modal && <RadixDialog.Overlay className="ui-dialog-scrim" />}
        <RadixDialog.Content
          ref={content}
          className={cx("ui-dialog", `ui-dialog--${size}`, !modal && "ui-dialog--modeless")}
          {...closedOnlyByTheStack}
          onCloseAutoFocus={(event) => {
            event.preventDefault();
            if (returnTo.current instanceof HTMLElement && returnTo.current.isConnected) returnTo.current.focus();
          }}
          {...(description ? {} : { "aria-describedby": undefined })}
          {...(alert ? { role: "alertdialog" } : {})}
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
