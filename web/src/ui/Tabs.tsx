// Tabs: a row of places within one screen; arrow keys move between them.

import * as RadixTabs from "@radix-ui/react-tabs";
import type { ReactNode } from "react";
import { Badge } from "./Pill";
import "./kit.css";
import "./Tabs.css";

export interface TabItem<V extends string> {
  value: V;
  label: string;
  content: ReactNode;
  /** An unread or waiting count beside the label. */
  count?: number;
  disabled?: boolean;
}

export function Tabs<V extends string>({
  label,
  items,
  value,
  onChange,
}: {
  label: string;
  items: readonly TabItem<V>[];
  value: V;
  onChange: (value: V) => void;
}) {
  return (
    <RadixTabs.Root className="ui-tabs" value={value} onValueChange={(next) => onChange(next as V)}>
      <RadixTabs.List className="ui-tabs-list" aria-label={label}>
        {items.map((item) => (
          <RadixTabs.Trigger
            key={item.value}
            value={item.value}
            className="ui-tab ui-focus-ring"
            disabled={item.disabled}
          >
            {item.label}
            {item.count !== undefined && <Badge count={item.count} label={`${item.count} new`} tone="accent" />}
          </RadixTabs.Trigger>
        ))}
      </RadixTabs.List>
      {items.map((item) => (
        <RadixTabs.Content key={item.value} value={item.value} className="ui-tab-panel">
          {item.content}
        </RadixTabs.Content>
      ))}
    </RadixTabs.Root>
  );
}
