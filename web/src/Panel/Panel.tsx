// The tray panel's root; its card arrives with the panel view.
export function Panel() {
  return <div data-testid="panel-view" className="panel-view" />;
}
