// Text links: words in running text that open a page (TextLink) or act in
// place without looking like a button (LinkButton, "and 2 more").

import type { ComponentPropsWithRef } from "react";
import { cx } from "./classNames";
import "./kit.css";
import "./Link.css";

export function TextLink({ className, ...anchor }: ComponentPropsWithRef<"a">) {
  return <a {...anchor} className={cx("ui-link", "ui-focus-ring", className)} />;
}

export function LinkButton({ className, type = "button", ...button }: ComponentPropsWithRef<"button">) {
  return <button {...button} type={type} className={cx("ui-link", "ui-link--button", "ui-focus-ring", className)} />;
}
