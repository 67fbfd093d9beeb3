// Popovers and menus: layers anchored to the control that opens them,
// placed on the side with room and kept inside the window.

import * as RadixMenu from "@radix-ui/react-dropdown-menu";
import * as RadixPopover from "@radix-ui/react-popover";
import { useRef, useState, type ReactElement, type ReactNode } from "react";
import { cx } from "./classNames";
import { Icon, type IconName } from "./icons";
import { KeyHint } from "./KeyHint";
import { closedOnlyByTheStack, useDismissLayer } from "./layers";
import "./kit.css";
import "./Popover.css";

type Side = "top" | "right" | "bottom" | "left";
type Align = "start" | "center" | "end";

const GAP = 6;
const EDGE = 8;

/** Open state held by the caller when it passes `open`, else by the layer itself. */
function useOpenState(
  open: boolean | undefined,
  onOpenChange: ((open: boolean) => void) | undefined,
  initial: boolean,
) {
  const [own, setOwn] = useState(initial);
  const isOpen = open ?? own;
  const setOpen = (next: boolean) => {
    if (open === undefined) setOwn(next);
    onOpenChange?.(next);
  };
  return [isOpen, setOpen] as const;
}

interface LayerProps {
  /** The control that opens the layer: one element that takes a ref (a Button). */
  trigger: ReactElement;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
  defaultOpen?: boolean;
  side?: Side;
  align?: Align;
}

export function Popover({
  trigger,
  children,
  label,
  open,
  onOpenChange,
  defaultOpen = false,
  side = "bottom",
  align = "start",
}: LayerProps & { children: ReactNode; label: string }) {
  const [isOpen, setOpen] = useOpenState(open, onOpenChange, defaultOpen);
  const anchor = useRef<HTMLButtonElement>(null);
  const content = useRef<HTMLDivElement>(null);
  useDismissLayer(isOpen, () => setOpen(false), [anchor, content]);
  return (
    <RadixPopover.Root open={isOpen} onOpenChange={setOpen}>
      <RadixPopover.Trigger asChild ref={anchor}>
        {trigger}
      </RadixPopover.Trigger>
      <RadixPopover.Portal>
        <RadixPopover.Content
          ref={content}
          className="ui-popover"
          aria-label={label}
          side={side}
          align={align}
          sideOffset={GAP}
          collisionPadding={EDGE}
          {...closedOnlyByTheStack}
        >
          {children}
        </RadixPopover.Content>
      </RadixPopover.Portal>
    </RadixPopover.Root>
  );
}

export type MenuEntry =
  | {
      kind?: "item";
      label: string;
      onSelect: () => void;
      icon?: IconName;
      hint?: readonly string[];
      /** A short line of detail at the item's end. */
      note?: string;
      /** A choice among several: the one picked shows a check. */
      checked?: boolean;
      disabled?: boolean;
      danger?: boolean;
    }
  | { kind: "separator" }
  | { kind: "heading"; label: string };

/** A list of actions, named by the control that opens it; arrow keys move, typing a letter jumps, Enter chooses. */
export function Menu({
  trigger,
  entries,
  open,
  onOpenChange,
  defaultOpen = false,
  side = "bottom",
  align = "start",
  label,
}: LayerProps & { entries: readonly MenuEntry[]; label?: string }) {
  const [isOpen, setOpen] = useOpenState(open, onOpenChange, defaultOpen);
  const anchor = useRef<HTMLButtonElement>(null);
  const content = useRef<HTMLDivElement>(null);
  useDismissLayer(isOpen, () => setOpen(false), [anchor, content]);
  return (
    // Not modal: the rest of the window stays readable to assistive
    // technology and keyboard focus stays in the menu on its own. Drawn in
    // place (not at the end of the page) so the menu belongs to the region
    // that holds its control; it is still placed against the window.
    <RadixMenu.Root open={isOpen} onOpenChange={setOpen} modal={false}>
      <RadixMenu.Trigger asChild ref={anchor}>
        {trigger}
      </RadixMenu.Trigger>
      <RadixMenu.Content
        ref={content}
        className="ui-popover ui-menu"
        // A menu with a name of its own is not named by its control.
        {...(label ? { "aria-label": label, "aria-labelledby": undefined } : {})}
        side={side}
        align={align}
        sideOffset={GAP}
        collisionPadding={EDGE}
        loop
        {...closedOnlyByTheStack}
      >
        {entries.map((entry, index) => {
          if (entry.kind === "separator") return <RadixMenu.Separator key={index} className="ui-menu-separator" />;
          if (entry.kind === "heading")
            return (
              <RadixMenu.Label key={index} className="ui-menu-heading">
                {entry.label}
              </RadixMenu.Label>
            );
          const body = (
            <>
              {entry.icon && <Icon name={entry.icon} />}
              <span className="ui-menu-item-label">{entry.label}</span>
              {entry.note && <span className="ui-menu-item-note">{entry.note}</span>}
              {entry.hint && <KeyHint keys={entry.hint} />}
            </>
          );
          const common = {
            className: cx("ui-menu-item", entry.danger && "ui-menu-item--danger"),
            disabled: entry.disabled,
            textValue: entry.label,
            onSelect: entry.onSelect,
          };
          if (entry.checked !== undefined)
            return (
              <RadixMenu.CheckboxItem key={index} {...common} checked={entry.checked}>
                <span className="ui-menu-item-check" aria-hidden="true">
                  {entry.checked && <Icon name="check" />}
                </span>
                {body}
              </RadixMenu.CheckboxItem>
            );
          return (
            <RadixMenu.Item key={index} {...common}>
              {body}
            </RadixMenu.Item>
          );
        })}
      </RadixMenu.Content>
    </RadixMenu.Root>
  );
}
