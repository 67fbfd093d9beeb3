// The main window's root; its screens arrive with the app engine.
export function MainWindow() {
  return <div data-testid="main-view" className="main-view" />;
}
