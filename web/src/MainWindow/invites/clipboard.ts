// The system clipboard as the invite screens use it: text always, a PNG only
// where the page may put image items on it.

export interface InviteClipboard {
  copyText(text: string): Promise<void>;
  /** Absent where the clipboard takes no image items. */
  copyPng?: (png: Promise<Blob>) => Promise<void>;
}

export function imageClipboardSupported(): boolean {
  return (
    typeof ClipboardItem !== "undefined" &&
    typeof navigator !== "undefined" &&
    typeof navigator.clipboard?.write === "function"
  );
}

export function systemClipboard(): InviteClipboard {
  const copyText = (text: string) => navigator.clipboard.writeText(text);
  if (!imageClipboardSupported()) return { copyText };
  // The item takes the promise itself, so the copy stays inside the click
  // that asked for it while the picture is still being drawn.
  return { copyText, copyPng: (png) => navigator.clipboard.write([new ClipboardItem({ "image/png": png })]) };
}
