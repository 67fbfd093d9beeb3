import type { ReactNode } from "react";
import { isNative } from "../../shared/bridge";
import { shell } from "../../shared/shell";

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
        shell.openExternal(href);
      }}
    >
      {children}
    </a>
  );
}
