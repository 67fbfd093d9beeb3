// Tabs: a row of places within one screen; arrow keys move between them.

import * as RadixTabs from "@radix-ui/react-tabs";
import type { ReactNode } from "react";
import { cx } from "./classNames";
import { Badge } from "./Pill";
import "./kit.css";
import "./Tabs.css";

export interface TabItem<V extends string> {
  value: V;
  label: string;
  content: ReactNode;
  /** An unread or waiting count beside the label. */
  count?: number;
  /** What the count says to assistive technology; "{n} new" when left out. */
  countLabel?: string;
  /** The panel's own name, when it is not the tab's label. */
  panelLabel?: string;
  /** Keeps the panel drawn (hidden) while another tab is chosen, so its state lasts. */
  keepMounted?: boolean;
  disabled?: boolean;
}

export function Tabs<V extends string>({
  label,
  items,
  value,
  onChange,
  aside,
  className,
}: {
  label: string;
  items: readonly TabItem<V>[];
  value: V;
  onChange: (value: V) => void;
  /** Controls that follow the tabs in their row. */
  aside?: ReactNode;
  className?: string;
}) {
  return (
    <RadixTabs.Root className={cx("ui-tabs", className)} value={value} onValueChange={(next) => onChange(next as V)}>
      <div className="ui-tabs-row">
        <RadixTabs.List className="ui-tabs-list" aria-label={label}>
          {items.map((item) => (
            <RadixTabs.Trigger
              key={item.value}
              value={item.value}
              className="ui-tab ui-focus-ring"
              disabled={item.disabled}
            >
              {item.label}
              {item.count !== undefined && (
                <Badge count={item.count} label={item.countLabel ?? `${item.count} new`} tone="accent" />
              )}
            </RadixTabs.Trigger>
          ))}
        </RadixTabs.List>
        {aside}
      </div>
      {items.map((item) => (
        <RadixTabs.Content
          key={item.value}
          value={item.value}
          className="ui-tab-panel"
          {...(item.panelLabel ? { "aria-label": item.panelLabel, "aria-labelledby": undefined } : {})}
          forceMount={item.keepMounted || undefined}
          {...(item.keepMounted ? { hidden: item.value !== value } : {})}
        >
          {item.content}
        </RadixTabs.Content>
      ))}
    </RadixTabs.Root>
  );
}
