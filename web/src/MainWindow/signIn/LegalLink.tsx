import type { ReactNode } from "react";
import { isNative, openExternal } from "../../shared/bridge";

/** A legal page in a new browser tab; inside the shell the system browser opens it. */
export function LegalLink({ href, children, label }: { href: string; children: ReactNode; label?: string }) {
  return (
    <a
      href={href}
      target="_blank"
      rel="noreferrer noopener"
      aria-label={label}
      onClick={(event) => {
        if (!isNative()) return;
        event.preventDefault();
        openExternal(href);
      }}
    >
      {children}
    </a>
  );
}
