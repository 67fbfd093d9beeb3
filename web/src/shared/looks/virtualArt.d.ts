declare module "virtual:rarederuza-art" {
  /** Picture name → the address the page loads it from. */
  const art: Readonly<Record<string, string>>;
  export default art;
}
