// The overlay's root; its figures and pop-ups arrive with the overlay view.
export function Overlay() {
  return <div data-testid="overlay-view" className="overlay-view" />;
}
