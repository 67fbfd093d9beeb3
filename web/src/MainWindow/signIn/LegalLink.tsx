import type { MouseEvent, ReactNode } from "react";
import { isNative } from "../../shared/bridge";
import { shell } from "../../shared/shell";
import { buttonClasses, type ButtonVariant } from "../../ui/Button";
import { TextLink } from "../../ui/Link";

/**
 * A legal page in a new browser tab; inside the shell the system browser
 * opens it. A text link, or drawn as a button of the given variant.
 */
export function LegalLink({
  href,
  children,
  label,
  button,
}: {
  href: string;
  children: ReactNode;
  label?: string;
  button?: ButtonVariant;
}) {
  const link = {
    href,
    target: "_blank",
    rel: "noreferrer noopener",
    "aria-label": label,
    onClick: (event: MouseEvent<HTMLAnchorElement>) => {
      if (!isNative()) return;
      event.preventDefault();
      shell.openExternal(href);
    },
  };
  if (button) {
    return (
      <a {...link} className={buttonClasses(button)}>
        {children}
      </a>
    );
  }
  return <TextLink {...link}>{children}</TextLink>;
}
